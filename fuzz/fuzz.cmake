# The libFuzzer target for ReadTiff and the program that writes its seed corpus. Only a clang
# configuration with ZU_FUZZ=ON builds them; scripts/checks/fuzz_tiff.sh makes one.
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
endif()
