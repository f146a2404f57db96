#pragma once
// A settings store for tests: values in memory, every write recorded in
// order, and failures injected for chosen keys or for the commit.

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <stdexcept>

#include "shell/settings_store.h"

namespace kelvaron::test {

class RecordingSettingsStore : public shell::SettingsStore {
  public:
    QString getSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue) override {
        check(application, section);
        if (failingReads.contains(key))
            throw std::runtime_error("read failed: " + key.toStdString());
        reads << key;
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    void saveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value) override {
        check(application, section);
        if (failingWrites.contains(key))
            throw std::runtime_error("write failed: " + key.toStdString());
        writes << key;
        values[key] = value;
    }
    void commit() override {
        if (!commitFailure.isEmpty()) throw std::runtime_error(commitFailure.toStdString());
        ++commits;
    }
    QString takeReadProblem() override {
        QString problem;
        problem.swap(readProblem);
        return problem;
    }

    std::map<QString, QString> values;  // under "Marrowfen" / "Kelvaron"
    QStringList reads, writes;          // keys in the order they were read / written
    QSet<QString> failingReads, failingWrites;
    QString commitFailure;  // non-empty: commit throws this
    QString readProblem;    // handed out once by takeReadProblem
    int commits = 0;

  private:
    static void check(const QString& application, const QString& section) {
        if (application != QLatin1String("Marrowfen") || section != QLatin1String("Kelvaron"))
            throw std::logic_error("unexpected settings address");
    }
};

}  // namespace kelvaron::test
