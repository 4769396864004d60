# The matrices in float as Mesa and GLU compute them: plain C++, built for the desktop
# too, where a test holds them to the desktop GL's.
add_library(tavrel_web_matrices STATIC ${CMAKE_CURRENT_LIST_DIR}/matrices.cpp)
target_include_directories(tavrel_web_matrices PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tavrel_web_matrices PRIVATE project_options)
