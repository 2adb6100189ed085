# The network camera's tests talk over real UDP sockets on the camera's fixed ports. As root each
# test moves into a network of its own; elsewhere a lock keeps them from running side by side.
file(GLOB ZU_NETCAM_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(netcam_tests ${ZU_NETCAM_TEST_SOURCES})
target_include_directories(netcam_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(netcam_tests PRIVATE zu_test_support GTest::gtest_main)
add_dependencies(netcam_tests zu)
execute_process(COMMAND id -u OUTPUT_VARIABLE ZU_USER_ID OUTPUT_STRIP_TRAILING_WHITESPACE)
set(ZU_NETCAM_LOCK "")
if(NOT ZU_USER_ID STREQUAL "0")
  set(ZU_NETCAM_LOCK RESOURCE_LOCK camera_ports)
endif()
gtest_discover_tests(netcam_tests DISCOVERY_TIMEOUT 60
                     PROPERTIES ${ZU_NETCAM_LOCK}
                                ENVIRONMENT "ZU_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}")
