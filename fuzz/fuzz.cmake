# The libFuzzer targets, one for every input from outside the program (the camera protocol's
# datagrams among them), and the programs that write their seed corpora. Only a clang
# configuration with ZU_FUZZ=ON builds them; the fuzz checks in scripts/checks/ make one.
option(ZU_FUZZ "Build the fuzz targets (needs clang and libFuzzer)" OFF)
if(ZU_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZU_FUZZ needs clang: libFuzzer comes with it")
  endif()
  # Coverage feedback from the code under test, not only from the targets themselves.
  target_compile_options(zu_core PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(zu_headless PRIVATE -fsanitize=fuzzer-no-link)
  # Objects, not an archive: libFuzzer asks for the shared initialization only weakly, so a
  # target that calls nothing else of it would link without it from an archive.
  add_library(zu_fuzz_platform OBJECT fuzz/fuzz_platform.cpp tests/support/temporary_folder.cpp)
  target_include_directories(zu_fuzz_platform PUBLIC fuzz PRIVATE tests/support)
  target_link_libraries(zu_fuzz_platform PUBLIC zu_headless)
  foreach(input tiff help settings macro script swapfile cmdline)
    add_executable(${input}_fuzzer fuzz/${input}_fuzzer.cpp)
    target_compile_options(${input}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${input}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${input}_fuzzer PRIVATE zu_fuzz_platform)
  endforeach()
  add_executable(tiff_seeds fuzz/tiff_seeds.cpp)
  target_include_directories(tiff_seeds PRIVATE tests/support)
  add_executable(input_seeds fuzz/input_seeds.cpp)
  add_executable(netcam_fuzzer fuzz/netcam_fuzzer.cpp)
  target_compile_options(netcam_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_options(netcam_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_libraries(netcam_fuzzer PRIVATE zu_core)
  add_executable(netcam_seeds fuzz/netcam_seeds.cpp)
endif()
