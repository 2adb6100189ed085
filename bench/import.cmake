# The import benchmark makes its photo with libvips, and needs the program and its decoder.
if(TARGET import_bench)
  target_link_libraries(import_bench PRIVATE PkgConfig::VIPS)
  add_dependencies(import_bench zu)
endif()
