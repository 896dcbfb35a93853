# drim_library(NAME DEPS...): a static library of the folder's sources, and
# a GoogleTest executable of the folder's tests/ (with the shared test
# support) registered in CTest.
function(drim_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs} ${DRIM_EXTRA_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} drim_test_support GTest::gtest)
    add_test(NAME ${name}_tests COMMAND ${name}_tests
             WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
endfunction()
