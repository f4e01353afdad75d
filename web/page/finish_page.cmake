# Run after the game is linked (cmake -P): puts the manifest, icons, UI font and the loading
# scene's pictures beside index.html and writes the service worker with every file of the page
# and a version made from their contents.
# -DSOURCE=<web/page> -DSITE=<the page's folder> -DCONTENT=<content> -DUI_FONT=<the font file>
# -DROUNDED_FONT=<the titles' rounded face>
set(PAGE_EXTRAS manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png)
foreach(file IN LISTS PAGE_EXTRAS)
  configure_file(${SOURCE}/${file} ${SITE}/${file} COPYONLY)
endforeach()
configure_file(${UI_FONT} ${SITE}/ui-font.ttf COPYONLY)
configure_file(${ROUNDED_FONT} ${SITE}/rounded-font.ttf COPYONLY)
# The page's loader draws the loading scene (content/scenes/0.json) with its own pictures.
foreach(pair sky:loadingSky logo:logo bar-back:barBack bar-fill:barFill)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 sprite)
  configure_file(${CONTENT}/sprites/menu/${sprite}.png ${SITE}/loading-${name}.png COPYONLY)
  list(APPEND LOADER loading-${name}.png)
endforeach()
set(EXTRAS ${PAGE_EXTRAS} ui-font.ttf rounded-font.ttf ${LOADER})
set(PAGE_FILES "'./'")
set(contents "")
foreach(file index.html index.js index.wasm index.data ${EXTRAS})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
  string(APPEND PAGE_FILES ", '${file}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
configure_file(${SOURCE}/service_worker.js.in ${SITE}/service_worker.js @ONLY)
