# find_package(Trellwick) loads this: Trellwick::Framework and
# Trellwick::Controls, with their system libraries and include folder.
include("${CMAKE_CURRENT_LIST_DIR}/TrellwickTargets.cmake")
