# The kit as others use it: Trellwick::Framework and Trellwick::Controls, with
# their headers under trellwick/ (<trellwick/controls/LinkLabel.h>), so that
# they cannot meet another library's framework/ or controls/ folder. The same
# names and include form serve a checkout added by add_subdirectory and the
# installed package that find_package(Trellwick) loads.

# The headers a program of the kit includes: what the demo and the example
# use, with the headers those include. The accessible objects, the mouse-leave
# tracking and the paint scope stay inside the controls.
set(TRELLWICK_PUBLIC_HEADERS
  app/AppState.h
  app/MessagePump.h
  framework/ControlWindow.h
  framework/CustomDrawHook.h
  framework/DialogDataBinder.h
  framework/DialogDpi.h
  framework/DialogObject.h
  framework/Dpi.h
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
  framework/SystemLibrary.h
  framework/TextCopy.h
  framework/UiStateTable.h
  framework/WindowObject.h
  controls/AccessibleSlot.h
  controls/BitmapButton.h
  controls/CheckListViewCtrl.h
  controls/FixedTreeCtrl.h
  controls/LinkLabel.h
  controls/LinkText.h
  controls/PictureButton.h
  controls/ToolTipHelper.h
  controls/TreeViewCtrlEx.h
)

# The public headers include one another relative to their own folder, so they
# work where they lie. In the build tree a forwarding header under
# include/trellwick/ stands for each, giving the installed include form.
set(kitIncludes ${CMAKE_CURRENT_BINARY_DIR}/include)
foreach(header IN LISTS TRELLWICK_PUBLIC_HEADERS)
  set(forwarded "${CMAKE_CURRENT_SOURCE_DIR}/${header}")
  file(CONFIGURE OUTPUT ${kitIncludes}/trellwick/${header} CONTENT "#include \"@forwarded@\"\n" @ONLY)
endforeach()

foreach(part Framework Controls)
  target_include_directories(Trellwick${part} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(Trellwick${part} PROPERTIES EXPORT_NAME ${part})
  add_library(Trellwick::${part} ALIAS Trellwick${part})
endforeach()
include(GNUInstallDirs)
target_include_directories(TrellwickFramework PUBLIC
  $<BUILD_INTERFACE:${kitIncludes}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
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
