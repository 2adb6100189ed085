# The window backend's tests link the SDL backend, which the other suites leave out; they run
# with SDL's off-screen video driver and file-writing audio driver, and an end-to-end test drives
# the built program in a real X server (Xvfb).
if(TARGET zu_sdl)
  file(GLOB ZU_SDL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp
       ${CMAKE_CURRENT_LIST_DIR}/support/*.cpp)
  add_executable(sdl_tests ${ZU_SDL_TEST_SOURCES})
  target_include_directories(sdl_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/support)
  target_link_libraries(sdl_tests PRIVATE zu_sdl zu_test_support GTest::gtest_main)
  add_dependencies(sdl_tests zu)
  gtest_discover_tests(sdl_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ZU_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}")
endif()
