# The web page, built with emscripten (scripts/web.sh): the desktop's simulation, the
# scene's description and the toolkit's value model under a WebGL renderer and an HTML
# panel of the page's own. OpenGL, GLUT, the toolkit's windows, the tests, benchmarks and
# the Debian package are the desktop's; the web has no use for them.
set(TAVREL_WEB_OUTPUT ${PROJECT_BINARY_DIR}/page CACHE PATH
    "Where the page's files go: index.html, tavrel-balls.js and tavrel-balls.wasm")
add_subdirectory(src/sim)
add_subdirectory(src/render) # the scene's description alone
add_subdirectory(src/glui) # the value model alone
add_subdirectory(src/webgl) # the page's renderer
add_subdirectory(src/page) # the page itself: its shell, script and HTML
add_subdirectory(tests/web) # the parser compared with the native one
