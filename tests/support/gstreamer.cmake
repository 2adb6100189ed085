# The camera's tests write their video and picture files with GStreamer.
target_link_libraries(zu_test_support PRIVATE PkgConfig::GSTREAMER)
