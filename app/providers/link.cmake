# The record store: SQLite through its C API, and QCoro for the write queue's coroutines.
find_package(SQLite3 REQUIRED)
find_package(QCoro6 REQUIRED COMPONENTS Core)
qcoro_enable_coroutines()
target_link_libraries(App PUBLIC SQLite::SQLite3 QCoro6::Core)
