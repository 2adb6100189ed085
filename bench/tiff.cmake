# The TIFF benchmark measures libtiff doing the same work on the same file in the same run.
if(TARGET tiff_bench)
  find_package(TIFF REQUIRED)
  target_link_libraries(tiff_bench PRIVATE TIFF::TIFF)
endif()
