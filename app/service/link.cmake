# The service layer: file formats the app reads (the workbook reader and the sheet import)
# are libraries of their own, kept out of the QML module so that command-line tools link
# them alone. The backend client, the account and the sync are App's own sources.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/xlsx ${CMAKE_BINARY_DIR}/app/service/xlsx)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/excel_import ${CMAKE_BINARY_DIR}/app/service/excel_import)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/excel_export ${CMAKE_BINARY_DIR}/app/service/excel_export)
target_link_libraries(App PUBLIC tessory_xlsx tessory_excel_import tessory_excel_export)

# The import template is written at build time (tools/template) by libxlsxwriter and embedded as
# assets/template.xlsx, so the workbook offered to users always matches the parsers.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
add_executable(tessory-make-template ${CMAKE_SOURCE_DIR}/tools/template/make_template.cpp)
set_target_properties(tessory-make-template PROPERTIES AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools/template)
target_link_libraries(tessory-make-template PRIVATE PkgConfig::XLSXWRITER)
target_include_directories(tessory-make-template PRIVATE ${CMAKE_SOURCE_DIR}/app)
set(TESSORY_TEMPLATE_XLSX ${CMAKE_BINARY_DIR}/generated/assets/template.xlsx)
add_custom_command(OUTPUT ${TESSORY_TEMPLATE_XLSX}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/assets
    COMMAND tessory-make-template ${TESSORY_TEMPLATE_XLSX}
    DEPENDS tessory-make-template
    COMMENT "Writing the import template")
qt_add_resources(App import_template PREFIX /qt/qml/App
    BASE ${CMAKE_BINARY_DIR}/generated FILES ${TESSORY_TEMPLATE_XLSX})

# The backend client: HTTP through QtNetwork (awaited with QCoro) and the persisted
# sign-in in the platform's secret service through QtKeychain.
find_package(Qt6 REQUIRED COMPONENTS Network)
find_package(Qt6Keychain REQUIRED)
find_package(QCoro6 REQUIRED COMPONENTS Network)
target_link_libraries(App PUBLIC Qt6::Network Qt6Keychain::Qt6Keychain QCoro6::Network)

# The QR picture of the official site, drawn at build time from TESSORY_SITE_URL (the
# top-level setting every link reads), so the picture and the links can never disagree.
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_executable(tessory-make-qr ${CMAKE_SOURCE_DIR}/tools/template/make_qr_image.cpp)
set_target_properties(tessory-make-qr PROPERTIES AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools/template)
target_link_libraries(tessory-make-qr PRIVATE PkgConfig::QRENCODE Qt6::Gui)
set(TESSORY_QR_PNG ${CMAKE_BINARY_DIR}/generated/assets/images/wechat.png)
add_custom_command(OUTPUT ${TESSORY_QR_PNG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/assets/images
    COMMAND tessory-make-qr ${TESSORY_SITE_URL} ${TESSORY_QR_PNG}
    DEPENDS tessory-make-qr
    COMMENT "Drawing the QR picture of the official site")
qt_add_resources(App site_qr PREFIX /qt/qml/App
    BASE ${CMAKE_BINARY_DIR}/generated FILES ${TESSORY_QR_PNG})

# Charts leave the app as PNG and PDF (QtGui) and on paper through Qt Print Support. Print
# Support links Qt Widgets, which App would then load at every start; the printing lives in
# the module tessory_print beside libApp.so, loaded when the print dialog first asks for the
# printers (ChartExporter). Its dialogs are unused: the print dialog is the app's own.
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
add_library(tessory_print MODULE ${CMAKE_CURRENT_LIST_DIR}/chart_export/print/chart_print.cpp)
set_target_properties(tessory_print PROPERTIES AUTOMOC OFF PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${QT_QML_OUTPUT_DIRECTORY}/App)
target_link_libraries(tessory_print PRIVATE App Qt6::PrintSupport)
# Installed beside libApp.so, where ChartExporter looks for it; it finds libApp.so there too.
set_target_properties(tessory_print PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS tessory_print LIBRARY DESTINATION ${TESSORY_PRIVATE_LIBDIR})
# The PNG is written through libpng itself (the library QtGui already loads) to choose its
# row filter; see chart_export.cpp.
# Its headers are in the default include path; only the library is named, so that App's
# compile flags stay as they are.
pkg_check_modules(LIBPNG REQUIRED libpng)
target_link_libraries(App PRIVATE ${LIBPNG_LINK_LIBRARIES})
