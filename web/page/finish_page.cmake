# Run after the game is linked (cmake -P): puts the manifest and icons beside index.html and
# writes the service worker with every file of the page and a version made from their contents.
# -DSOURCE=<web/page> -DSITE=<the page's folder>
set(EXTRAS manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png)
foreach(file IN LISTS EXTRAS)
  configure_file(${SOURCE}/${file} ${SITE}/${file} COPYONLY)
endforeach()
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
