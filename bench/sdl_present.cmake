# The window's presentation benchmark links the SDL backend, so it is built here rather than
# with the headless benchmarks.
if(ZU_BENCH AND TARGET zu_sdl)
  add_executable(present_bench ${CMAKE_CURRENT_LIST_DIR}/sdl_present.cpp)
  target_link_libraries(present_bench PRIVATE zu_sdl benchmark::benchmark)
endif()
