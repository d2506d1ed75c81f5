# The start-up font warm-up talks to fontconfig directly (Linux only).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT ANDROID)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
    target_link_libraries(App PRIVATE PkgConfig::FONTCONFIG)
endif()

# A second start hands its file to the running copy over the session bus (single_instance).
find_package(Qt6 REQUIRED COMPONENTS DBus)
target_link_libraries(App PRIVATE Qt6::DBus)
