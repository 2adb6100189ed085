# The start-up benchmark's floor: an empty program linked to what the zu executable links
# (the backends, and through them every shared library zu loads when it starts).
if(TARGET startup_bench)
  add_executable(startup_baseline ${CMAKE_CURRENT_LIST_DIR}/startup_baseline.cpp)
  target_link_libraries(startup_baseline PRIVATE ${ZU_BACKEND_LIBS} zu_import)
  # It uses none of them, and the linker would drop every one that is not used.
  target_link_options(startup_baseline PRIVATE LINKER:--no-as-needed)
  add_dependencies(startup_bench startup_baseline zu)
  target_compile_definitions(startup_bench PRIVATE
                             ZU_STARTUP_BASELINE="$<TARGET_FILE:startup_baseline>")
endif()
