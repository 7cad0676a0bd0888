# corvane_library(NAME DEPENDS...): one static library per source folder, made of every .cpp in it.
function(corvane_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC corvane_options ${ARGN})
endfunction()
