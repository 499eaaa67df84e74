# Authenticode for the Windows files, included by the packing scripts where a
# certificate is given: RELEASE_SIGNING_PKCS12, the path of a PKCS#12 file
# with the certificate and its key, and RELEASE_SIGNING_PASSWORD_FILE, the
# path of a file holding its password (never the password itself, which a
# command line would show every user of the machine); RELEASE_TIMESTAMP_URL,
# where set, an RFC 3161 time-stamp service, so that a signature outlives its
# certificate. Nothing here prints or keeps either. Without a certificate the
# files are packed unsigned, and the packing says so once.
set(code_signing_certificate "$ENV{RELEASE_SIGNING_PKCS12}")

# Signs the file in place; a file that cannot be signed fails the packing.
function(sign_windows_file path)
  if(code_signing_certificate STREQUAL "")
    return()
  endif()
  find_program(osslsigncode osslsigncode NO_CACHE)
  if(NOT osslsigncode)
    message(FATAL_ERROR "osslsigncode not found, needed to sign the Windows files: apt-get install osslsigncode")
  endif()
  set(command ${osslsigncode} sign -pkcs12 ${code_signing_certificate} -h sha256 -n "${CPACK_INSTALLER_TITLE}")
  if(NOT "$ENV{RELEASE_SIGNING_PASSWORD_FILE}" STREQUAL "")
    list(APPEND command -readpass $ENV{RELEASE_SIGNING_PASSWORD_FILE})
  endif()
  if(NOT "$ENV{RELEASE_TIMESTAMP_URL}" STREQUAL "")
    list(APPEND command -ts $ENV{RELEASE_TIMESTAMP_URL})
  endif()
  file(REMOVE ${path}.signed)
  execute_process(COMMAND ${command} -in ${path} -out ${path}.signed RESULT_VARIABLE failed OUTPUT_QUIET
                  ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "signing ${path} failed: ${errors}")
  endif()
  file(RENAME ${path}.signed ${path})
endfunction()
