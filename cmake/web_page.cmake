# The page of a program in the browser build:
#   orrerix_web_page(<target> <page.html> <template> <program>)
# writes <page.html> into the site from a page template of platform/web,
# loading the program's <program>.js (and with it its .wasm).
function(orrerix_web_page target page template program)
  set(ORRERIX_PROGRAM ${program})
  configure_file(${PROJECT_SOURCE_DIR}/platform/web/${template} ${ORRERIX_SITE}/${page} @ONLY)
  add_dependencies(${target} orrerix_web_assets)
  set_property(GLOBAL APPEND PROPERTY ORRERIX_WEB_PAGE_TARGETS ${target})
endfunction()
