# The objects benchmark compares the search with OpenCV's connected components (benchmark only).
if(TARGET objects_bench)
  find_package(OpenCV REQUIRED COMPONENTS core imgproc)
  target_include_directories(objects_bench PRIVATE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(objects_bench PRIVATE ${OpenCV_LIBS})
endif()
