// The settings store's file reader on arbitrary bytes. A damaged file reads
// as nothing (std::nullopt) and names its problem; what is read, written out
// again, reads back as the same values and writes as the same text.

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "shell/settings_store.h"

using kelvaron::shell::FileSettingsStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString problem;
    const auto values = FileSettingsStore::parse(bytes, &problem);
    if (!values) {
        if (problem.isEmpty()) std::abort();
        return 0;
    }
    const QByteArray text = FileSettingsStore::format(*values);
    const auto again = FileSettingsStore::parse(text);
    if (!again || *again != *values) std::abort();
    if (FileSettingsStore::format(*again) != text) std::abort();
    return 0;
}
