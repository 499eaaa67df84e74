# What the release programs carry of others' code. A self-contained program
# (the release presets; every Windows build, which has MinGW's runtime inside;
# the pages, which have emscripten's) has libraries linked into it, whose
# licences ask for their notices beside it: each such link keeps a trace of
# what it took (cmake/build/link_record.py), and cmake/build/third_party.py
# turns the traces into the list of components the release's SBOM names and
# into THIRD-PARTY-NOTICES, which every package holds. A distribution's
# dynamic build links nothing in and makes neither.
set(THIRD_PARTY_NOTICES OFF)
if((STATIC_PROGRAMS OR WIN32 OR EMSCRIPTEN) AND NOT SANITIZE)
  set(THIRD_PARTY_NOTICES ON)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_FOUND)
    message(FATAL_ERROR "python3 not found, which the release's notices are made with: apt-get install python3")
  endif()
  find_program(DPKG_QUERY dpkg-query)
  if(NOT DPKG_QUERY)
    message(FATAL_ERROR "dpkg-query not found: the release's notices name the Debian packages of its libraries; "
                        "build the release packages on Debian (a plain build needs none)")
  endif()
endif()
set(third_party_dir ${CMAKE_BINARY_DIR}/third-party)
set(third_party_programs "")

# A shipped program's link, traced into third-party/<target>.link.
function(record_link target name)
  if(NOT THIRD_PARTY_NOTICES)
    return()
  endif()
  if(EMSCRIPTEN)
    target_link_options(${target} PRIVATE -Wl,--trace)
  else()
    target_link_options(${target} PRIVATE -Wl,-t,-t)
  endif()
  set(record ${third_party_dir}/${target}.link)
  set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK
                                         "${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/cmake/build/link_record.py ${record}")
  set_property(GLOBAL APPEND PROPERTY third_party_programs "${target}|${name}=${record}")
endfunction()

# The notices and the component list, once every shipped program is linked; installed by the packaging.
function(add_third_party_notices)
  if(NOT THIRD_PARTY_NOTICES)
    return()
  endif()
  get_property(programs GLOBAL PROPERTY third_party_programs)
  set(targets "")
  set(records "")
  foreach(entry IN LISTS programs)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 record)
    list(APPEND targets ${target})
    list(APPEND records ${record})
  endforeach()
  set(options --build ${CMAKE_BINARY_DIR} --source ${PROJECT_SOURCE_DIR} --release ${PACKAGE_NAME}-${PROJECT_VERSION}
              "--homepage=${PACKAGE_HOMEPAGE}")
  set(notices ${third_party_dir}/THIRD-PARTY-NOTICES)
  # As the packages' other texts: Windows' with CR LF; the web's named .txt, for a browser to show.
  if(WIN32)
    list(APPEND options --crlf --name THIRD-PARTY-NOTICES.txt)
    set(notices ${notices}.txt)
  elseif(EMSCRIPTEN)
    list(APPEND options --web-runtime ${CMAKE_CXX_COMPILER} --name THIRD-PARTY-NOTICES.txt)
    set(notices ${notices}.txt)
  endif()
  set(copies "")
  if(EMSCRIPTEN)
    # Beside the built pages too, which link to it as the packaged ones do.
    set(copies COMMAND ${CMAKE_COMMAND} -E copy ${notices} ${CMAKE_BINARY_DIR}/pages/)
  endif()
  add_custom_command(OUTPUT ${notices} ${third_party_dir}/components.json
                     COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/cmake/build/third_party.py ${third_party_dir}
                             ${options} ${records}
                     ${copies}
                     DEPENDS ${targets} ${PROJECT_SOURCE_DIR}/cmake/build/third_party.py
                     VERBATIM)
  add_custom_target(third_party_notices ALL DEPENDS ${notices})
  set(THIRD_PARTY_NOTICES_FILE ${notices} PARENT_SCOPE)
endfunction()
