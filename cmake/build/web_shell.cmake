# Run by the build (cmake -P), never by the configure: the page's markup with its title, style and
# console script and module start put in their places, as emscripten's shell file.
file(READ ${SOURCE_DIR}/page.html page)
file(READ ${SOURCE_DIR}/page.css style)
file(READ ${SOURCE_DIR}/console.js script)
file(READ ${SOURCE_DIR}/module_start.js module_start)
string(REPLACE "@PAGE_TITLE@" "${TITLE}" page "${page}")
string(REPLACE "/* page.css */" "${style}" page "${page}")
string(REPLACE "/* console.js */" "${script}" page "${page}")
string(REPLACE "/* module_start.js */" "${module_start}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
