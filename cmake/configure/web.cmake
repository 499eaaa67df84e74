# The WebAssembly build: each program once for node, which the tests run, and
# once as a page, one self-contained HTML file with its WebAssembly inside.
#
# Both wait for input without blocking (Asyncify), carry their WebAssembly
# with them (a page opened from a file cannot fetch a separate one, nor can
# node load one with this emscripten), and may grow to 4 GiB for the longest
# answer a line can hold. emscripten's small allocator: the pages are 10 KB
# smaller each with it (docs/performance.md), and the programs allocate little.
# The node programs and tests carry their module in their script; a page in
# a block of its own, which page_policy.py fills, compiled as the page is read
# (web/module_start.js): emscripten would fetch its data: address once the
# whole page had run, 10 ms later, and the page start the program later still.
set(web_common_options -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB -sEXIT_RUNTIME=1 -sMALLOC=emmalloc)
# The two calls of the seam's host that wait, and so unwind the program's stack; a failure placed by
# web/failure_place.js.
set(web_program_options -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=16384 -sASYNCIFY_IMPORTS=WebWaitForInput,WebShowEnd)

# kind: node (a program the tests run), page, or test (a test program). A
# program links the seam's host for its kind: web/console_host_node.js or
# web/console_host_page.js.
function(set_web_link_options target kind)
  target_link_options(${target} PRIVATE ${web_common_options})
  if(NOT kind STREQUAL "page")
    target_link_options(${target} PRIVATE -sSINGLE_FILE=1)
  endif()
  if(kind STREQUAL "test")
    # The scripted console ends a program by throwing, which the tests catch.
    target_compile_options(${target} PRIVATE -sDISABLE_EXCEPTION_CATCHING=0)
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sUSE_OFFSET_CONVERTER=1 -sDISABLE_EXCEPTION_CATCHING=0)
    return()
  endif()
  set(host ${PROJECT_SOURCE_DIR}/web/console_host_${kind}.js)
  set(place ${PROJECT_SOURCE_DIR}/web/failure_place.js)
  target_link_options(${target} PRIVATE ${web_program_options} "SHELL:--js-library ${host}"
                      "SHELL:--js-library ${place}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${host} ${place})
  if(kind STREQUAL "node")
    target_link_options(${target} PRIVATE -sENVIRONMENT=node)
  else()
    # The page as written: emscripten would minify it with a tool Debian does not ship.
    target_link_options(${target} PRIVATE -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createProgram -sMINIFY_HTML=0)
  endif()
endfunction()

# The page's own code, in web/: its markup, with its title, its style and its
# console script set inside, so that the page is one file.
set(web_source_dir ${PROJECT_SOURCE_DIR}/web)
# emscripten runs on Python; the page's policy is completed with it too.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_FOUND)
  message(FATAL_ERROR "python3 not found, which emscripten needs too: apt-get install python3")
endif()
# The build's own scripts run with -B: a build writes nothing into the sources.
set(web_python ${Python3_EXECUTABLE})
# A program's shell file, made with its title, and target_shell, which makes it.
function(add_page_shell target title shell)
  add_custom_command(OUTPUT ${shell}
                     COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${web_source_dir} -D OUTPUT=${shell} -D TITLE=${title}
                             -P ${PROJECT_SOURCE_DIR}/cmake/build/web_shell.cmake
                     DEPENDS ${web_source_dir}/page.html ${web_source_dir}/page.css ${web_source_dir}/console.js
                             ${web_source_dir}/module_start.js
                             ${PROJECT_SOURCE_DIR}/cmake/build/web_shell.cmake
                     VERBATIM)
  add_custom_target(${target}_shell DEPENDS ${shell})
endfunction()

# pages/target.html: the program's page, titled as the program's name and
# description, linked from the very objects of its node script (the object
# library both link), with the shell and the host of a page.
function(add_program_page target objects description)
  set(page ${target}_page)
  set(shell ${CMAKE_BINARY_DIR}/web/shell-${target}.html)
  add_page_shell(${target} "${target}: ${description}" ${shell})
  add_executable(${page})
  target_link_libraries(${page} PRIVATE ${objects})
  set_project_options(${page})
  set_web_link_options(${page} page)
  record_link(${page} ${target})
  target_link_options(${page} PRIVATE "SHELL:--shell-file ${shell}")
  # A folder of their own: the node script and the page would share a working file.
  set_target_properties(${page} PROPERTIES OUTPUT_NAME ${target} SUFFIX .html RUNTIME_OUTPUT_DIRECTORY
                                                                                ${CMAKE_BINARY_DIR}/pages)
  set_property(TARGET ${page} APPEND PROPERTY LINK_DEPENDS ${shell})
  add_dependencies(${page} ${target}_shell)
  # The page's own inline scripts and style allowed by their hashes, which only the written page has.
  add_custom_command(TARGET ${page} POST_BUILD COMMAND ${web_python} -B ${PROJECT_SOURCE_DIR}/cmake/build/page_policy.py
                                                       $<TARGET_FILE:${page}> VERBATIM)
  install(TARGETS ${page} RUNTIME DESTINATION . COMPONENT programs)
endfunction()

# site/: the folder a static web server serves, made from both pages once
# they are written (cmake/build/web_site.py): a start page, the pages, a web
# app manifest, icons and a service worker that keeps it all for use with no
# network. In the web ZIP beside the lone pages.
function(add_web_site)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(pages)
  set(page_targets)
  foreach(program ${ARGN})
    list(APPEND pages $<TARGET_FILE:${program}_page>)
    list(APPEND page_targets ${program}_page)
  endforeach()
  # The notices of what the pages carry, which the pages link to.
  if(THIRD_PARTY_NOTICES_FILE)
    list(APPEND pages ${THIRD_PARTY_NOTICES_FILE})
    list(APPEND page_targets third_party_notices)
  endif()
  set(site_sources index.html manifest.webmanifest register.js service-worker.js)
  list(TRANSFORM site_sources PREPEND ${web_source_dir}/site/)
  add_custom_command(OUTPUT ${site}/index.html
                     COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}
                     COMMAND ${web_python} -B ${PROJECT_SOURCE_DIR}/cmake/build/web_site.py ${web_source_dir} ${site}
                             ${pages}
                     DEPENDS ${page_targets} ${pages} ${site_sources} ${web_source_dir}/page.css
                             ${PROJECT_SOURCE_DIR}/cmake/build/web_site.py ${PROJECT_SOURCE_DIR}/cmake/build/page_policy.py
                     VERBATIM)
  add_custom_target(web_site ALL DEPENDS ${site}/index.html)
  install(DIRECTORY ${site}/ DESTINATION site COMPONENT programs)
endfunction()
