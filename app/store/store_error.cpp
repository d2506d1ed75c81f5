/*
 * Rethrows a held exception to pick its text by type; null and unknown types give a fixed message.
 */
#include "store/store_error.h"

QString describeError(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const StoreError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("未知错误");
}
