# Run by the build (cmake -P), never by the configure: the page's markup with its title, style and
# console script put in their places, as emscripten's shell file.
file(READ ${SOURCE_DIR}/page.html page)
file(READ ${SOURCE_DIR}/page.css style)
file(READ ${SOURCE_DIR}/console.js script)
string(REPLACE "@PAGE_TITLE@" "${TITLE}" page "${page}")
string(REPLACE "/* page.css */" "${style}" page "${page}")
string(REPLACE "/* console.js */" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
