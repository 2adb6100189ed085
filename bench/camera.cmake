# The camera benchmark pulls from the grabber's own pipeline directly, to tell GStreamer's share
# of a capture from the capture's own.
if(TARGET camera_bench)
  target_link_libraries(camera_bench PRIVATE PkgConfig::GSTREAMER)
endif()
