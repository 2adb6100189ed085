# The libFuzzer targets (ReadTiff; the camera protocol's packet handling) and the programs that
# write their seed corpora. Only a clang configuration with ZU_FUZZ=ON builds them; the fuzz
# checks in scripts/checks/ make one.
option(ZU_FUZZ "Build the fuzz targets (needs clang and libFuzzer)" OFF)
if(ZU_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZU_FUZZ needs clang: libFuzzer comes with it")
  endif()
  # Coverage feedback from the code under test, not only from the target itself.
  target_compile_options(zu_core PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(tiff_fuzzer fuzz/tiff_fuzzer.cpp)
  target_compile_options(tiff_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_options(tiff_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_libraries(tiff_fuzzer PRIVATE zu_headless)
  add_executable(tiff_seeds fuzz/tiff_seeds.cpp)
  target_include_directories(tiff_seeds PRIVATE tests/support)
  add_executable(netcam_fuzzer fuzz/netcam_fuzzer.cpp)
  target_compile_options(netcam_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_options(netcam_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_libraries(netcam_fuzzer PRIVATE zu_core)
  add_executable(netcam_seeds fuzz/netcam_seeds.cpp)
endif()
