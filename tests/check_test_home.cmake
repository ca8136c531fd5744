# cmake -DHOME=<folder> -DSTEP=prepare|check -P check_test_home.cmake
# prepare: makes the test run's home afresh, with an empty .config. check: fails, naming what
# it finds, unless that .config is still empty after the run.
if(STEP STREQUAL "prepare")
  file(REMOVE_RECURSE "${HOME}")
  file(MAKE_DIRECTORY "${HOME}/.config")
elseif(STEP STREQUAL "check")
  file(GLOB_RECURSE written LIST_DIRECTORIES true "${HOME}/.config/*")
  if(written)
    string(REPLACE ";" "\n  " list "${written}")
    message(FATAL_ERROR "tests wrote the settings of the user's home:\n  ${list}")
  endif()
else()
  message(FATAL_ERROR "STEP must be prepare or check")
endif()
