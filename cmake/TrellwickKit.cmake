# The kit as others use it: Trellwick::Framework and Trellwick::Controls, made
# from the source lists TRELLWICK_FRAMEWORK_SOURCES and TRELLWICK_CONTROLS_SOURCES
# of the top CMakeLists.txt, with
# their headers under trellwick/ (<trellwick/controls/LinkLabel.h>), so that
# they cannot meet another library's framework/ or controls/ folder. The same
# names and include form serve a checkout added by add_subdirectory and the
# installed package that find_package(Trellwick) loads.

# The headers a program of the kit includes: what the demo and the example
# use, with the headers those include, and the pieces of a control of its own.
# The link's accessible object, the accessibility calls, the mouse-leave
# tracking, the focus cues and the paint scope stay inside the controls.
# Each includes the others relative to its own folder ("EnhancedControl.h",
# "../framework/Handles.h"), never from the source root; the test command
# compiles each installed one alone (scripts/check-example.sh).
set(TRELLWICK_PUBLIC_HEADERS
  app/AppState.h
  app/MessagePump.h
  framework/ControlWindow.h
  framework/ColourMode.h
  framework/CustomDrawHook.h
  framework/DialogColourMode.h
  framework/DialogDataBinder.h
  framework/DialogDpi.h
  framework/DialogObject.h
  framework/Deprecated.h
  framework/Dpi.h
  framework/DrawAnsiText.h
  framework/FmtString.h
  framework/GrowArray.h
  framework/Handles.h
  framework/LayoutResizer.h
  framework/Memory.h
  framework/MessageMap.h
  framework/OwnerDrawHook.h
  framework/ProcessPolicy.h
  framework/ProcThunk.h
  framework/Reflection.h
  framework/ScaledBitmap.h
  framework/SystemColours.h
  framework/SystemLibrary.h
  framework/TextCopy.h
  framework/UiStateTable.h
  framework/VisualStyle.h
  framework/WholeCharacters.h
  framework/WindowObject.h
  controls/AccessibleProxy.h
  controls/AccessibleSlot.h
  controls/BitmapButton.h
  controls/ButtonAccessible.h
  controls/EnhancedButton.h
  controls/EnhancedControl.h
  controls/FocusCues.h
  controls/CheckListViewCtrl.h
  controls/FixedTreeCtrl.h
  controls/LinkLabel.h
  controls/LinkText.h
  controls/PictureButton.h
  controls/ToolTipHelper.h
  controls/ValueAccessible.h
  controls/TreeViewCtrlEx.h
)

# The public headers include one another relative to their own folder, so they
# work where they lie. In the build tree a forwarding header under
# include/trellwick/ stands for each, giving the installed include form.
set(TRELLWICK_KIT_INCLUDES ${CMAKE_CURRENT_BINARY_DIR}/include)
foreach(header IN LISTS TRELLWICK_PUBLIC_HEADERS)
  set(forwarded "${CMAKE_CURRENT_SOURCE_DIR}/${header}")
  file(CONFIGURE OUTPUT ${TRELLWICK_KIT_INCLUDES}/trellwick/${header} CONTENT "#include \"@forwarded@\"\n" @ONLY)
endforeach()

# Ordinary object code, with the size options but without link-time
# optimisation, so that any compiler and linker that reads MinGW-w64 objects
# (another GCC, GCC without its plugin, clang with lld) can link the libraries.
add_library(TrellwickFramework STATIC ${TRELLWICK_FRAMEWORK_SOURCES})
# Built for MinGW-w64, the system libraries go out as -l flags, a form that
# every consumer of the exported targets keeps (Meson's CMake dependency
# drops bare names), with winpthreads, which a static libstdc++ of the posix
# thread model needs and clang's driver does not add.
if(MINGW)
  list(TRANSFORM TRELLWICK_SYSTEM_LIBRARIES PREPEND -l OUTPUT_VARIABLE kitSystemLink)
  list(APPEND kitSystemLink -lpthread)
else()
  set(kitSystemLink ${TRELLWICK_SYSTEM_LIBRARIES})
endif()
target_link_libraries(TrellwickFramework PUBLIC ${kitSystemLink})
add_library(TrellwickControls STATIC ${TRELLWICK_CONTROLS_SOURCES})
target_link_libraries(TrellwickControls PUBLIC TrellwickFramework)
foreach(part Framework Controls)
  trellwick_size_options(Trellwick${part})
  target_include_directories(Trellwick${part} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(Trellwick${part} PROPERTIES EXPORT_NAME ${part})
  add_library(Trellwick::${part} ALIAS Trellwick${part})
endforeach()
include(GNUInstallDirs)
target_include_directories(TrellwickFramework PUBLIC
  $<BUILD_INTERFACE:${TRELLWICK_KIT_INCLUDES}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(TrellwickFramework PUBLIC cxx_std_11)

if(NOT TRELLWICK_INSTALL)
  return()
endif()
include(CMakePackageConfigHelpers)
set(packageDir ${CMAKE_INSTALL_LIBDIR}/cmake/Trellwick)
foreach(header IN LISTS TRELLWICK_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/trellwick/${folder} COMPONENT Kit)
endforeach()
install(TARGETS TrellwickFramework TrellwickControls EXPORT TrellwickTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Kit)
install(EXPORT TrellwickTargets NAMESPACE Trellwick:: DESTINATION ${packageDir} COMPONENT Kit)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TrellwickConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES cmake/TrellwickConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/TrellwickConfigVersion.cmake
  DESTINATION ${packageDir} COMPONENT Kit)

# pkg-config files for programs built without CMake; they find the kit
# relative to themselves, wherever it was installed or unpacked. The kit's
# libraries are static, so `pkg-config --static` gives the system libraries.
if(NOT MSVC)
  list(TRANSFORM TRELLWICK_SYSTEM_LIBRARIES PREPEND -l OUTPUT_VARIABLE systemFlags)
  # MinGW-w64's static C++ run time of the posix thread model calls
  # winpthreads; GCC's driver adds it, clang's does not.
  if(MINGW)
    list(APPEND systemFlags -lpthread)
  endif()
  string(JOIN " " TRELLWICK_PC_SYSTEM_LIBRARIES ${systemFlags})
  foreach(part framework controls)
    configure_file(cmake/trellwick-${part}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/trellwick-${part}.pc @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/trellwick-${part}.pc
      DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Kit)
  endforeach()
endif()

# The kit package: `cmake --build --preset x86 --target kit-package` makes
# Trellwick-kit-<version>-win32-gcc.zip (win64, clang by the build) in the
# build folder: what `cmake --install` writes, the example's sources and a
# short README, under one folder of the zip's name.
string(TOLOWER "${CMAKE_CXX_COMPILER_ID}" kitCompiler)
if(kitCompiler STREQUAL "gnu")
  set(kitCompiler gcc)
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(kitSystem win64)
else()
  set(kitSystem win32)
endif()
set(TRELLWICK_KIT_PACKAGE Trellwick-kit-${PROJECT_VERSION}-${kitSystem}-${kitCompiler})
set(kitProcessor ${CMAKE_SYSTEM_PROCESSOR})
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(kitWindresTarget pe-x86-64)
else()
  set(kitWindresTarget pe-i386)
endif()
# The compiler as it names itself (Debian's MinGW-w64 GCC says "12-posix",
# which CMake reads as 12.0.0); the id and version where it does not answer.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} --version OUTPUT_VARIABLE kitCompilerSays ERROR_QUIET)
string(REGEX REPLACE "\n.*" "" kitCompilerSays "${kitCompilerSays}")
if(NOT kitCompilerSays)
  set(kitCompilerSays "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
endif()
configure_file(cmake/kit-README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/kit-README.txt @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kit-README.txt DESTINATION . RENAME README.txt
  COMPONENT KitPackage EXCLUDE_FROM_ALL)
install(DIRECTORY examples/ DESTINATION example COMPONENT KitPackage EXCLUDE_FROM_ALL)
# The cross toolchains the kit was built for, GCC's and clang's, for the
# program's own build: -DCMAKE_TOOLCHAIN_FILE=<kit>/toolchain/<file>.
if(TRELLWICK_MINGW_TARGET)
  install(FILES cmake/${TRELLWICK_MINGW_TARGET}.cmake cmake/${TRELLWICK_MINGW_TARGET}-clang.cmake
                cmake/mingw-common.cmake cmake/mingw-gcc.cmake cmake/mingw-clang.cmake
    DESTINATION toolchain COMPONENT KitPackage EXCLUDE_FROM_ALL)
endif()
# The guide pages a kit user reads (the kit, using the controls, adding a
# control, what only Windows can show) with the pages and pictures they link,
# so that every link among them holds in the zip (scripts/check-docs.sh).
set(TRELLWICK_KIT_DOCS
  docs/kit.md
  docs/using-the-controls.md
  docs/architecture.md
  docs/architecture.svg
  docs/architecture.dot
  docs/windows-only.md
  docs/scaling.md
  docs/screen-readers.md
  docs/languages.md
  docs/screenshot-example.png
)
set(kitRoot ${CMAKE_CURRENT_LIST_DIR}/..)
list(TRANSFORM TRELLWICK_KIT_DOCS PREPEND ${kitRoot}/ OUTPUT_VARIABLE kitDocs)
install(FILES ${kitDocs} DESTINATION docs COMPONENT KitPackage EXCLUDE_FROM_ALL)
# The API reference of the installed headers, as docs/Doxyfile makes it (in
# under a second), when Doxygen is there.
find_program(TRELLWICK_DOXYGEN doxygen)
set(kitReferenceDepends)
if(TRELLWICK_DOXYGEN)
  set(kitReference ${CMAKE_CURRENT_BINARY_DIR}/kit-reference)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/kit-Doxyfile
       "@INCLUDE = ${kitRoot}/docs/Doxyfile\nOUTPUT_DIRECTORY = ${kitReference}\n")
  list(TRANSFORM TRELLWICK_PUBLIC_HEADERS PREPEND ${kitRoot}/ OUTPUT_VARIABLE kitHeaders)
  add_custom_command(OUTPUT ${kitReference}/html/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${kitReference}
    COMMAND ${TRELLWICK_DOXYGEN} ${CMAKE_CURRENT_BINARY_DIR}/kit-Doxyfile
    WORKING_DIRECTORY ${kitRoot}
    DEPENDS ${kitHeaders} ${kitRoot}/docs/Doxyfile ${kitRoot}/docs/reference.md
    COMMENT "The kit's API reference"
    VERBATIM)
  set(kitReferenceDepends ${kitReference}/html/index.html)
  install(DIRECTORY ${kitReference}/html/ DESTINATION reference COMPONENT KitPackage EXCLUDE_FROM_ALL)
endif()
set(kitStage ${CMAKE_CURRENT_BINARY_DIR}/kit-package)
add_custom_target(kit-package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${kitStage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_CURRENT_BINARY_DIR} --config $<CONFIG> --component Kit
          --prefix ${kitStage}/${TRELLWICK_KIT_PACKAGE}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_CURRENT_BINARY_DIR} --config $<CONFIG> --component KitPackage
          --prefix ${kitStage}/${TRELLWICK_KIT_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E chdir ${kitStage}
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_CURRENT_BINARY_DIR}/${TRELLWICK_KIT_PACKAGE}.zip --format=zip ${TRELLWICK_KIT_PACKAGE}
  DEPENDS TrellwickFramework TrellwickControls ${kitReferenceDepends}
  COMMENT "Making ${TRELLWICK_KIT_PACKAGE}.zip"
  VERBATIM)
