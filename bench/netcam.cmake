# The network camera benchmark starts the built program as the serving station, with the
# helpers of the network camera's tests.
if(TARGET netcam_bench)
  target_sources(netcam_bench PRIVATE tests/netcam/peer_station.cpp tests/netcam/private_network.cpp
                                      tests/netcam/zu_process.cpp)
  target_include_directories(netcam_bench PRIVATE tests/netcam)
  add_dependencies(netcam_bench zu)
endif()
