# Interoperation tests: files are exchanged with libtiff, the library nearly every other program
# reads and writes TIFF through. Only the tests link it; the program has its own reader and writer.
find_package(TIFF REQUIRED)
target_link_libraries(sources_tests PRIVATE TIFF::TIFF)
