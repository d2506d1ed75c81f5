# The backend client: HTTP through QtNetwork (awaited with QCoro) and the persisted
# sign-in in the platform's secret service through QtKeychain.
find_package(Qt6 REQUIRED COMPONENTS Network)
find_package(Qt6Keychain REQUIRED)
find_package(QCoro6 REQUIRED COMPONENTS Network)
target_link_libraries(App PUBLIC Qt6::Network Qt6Keychain::Qt6Keychain QCoro6::Network)
