// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Files for the tests: whole-file bytes, folder listings, and the guards
// that make a file unwritable or a device full for one test's scope.
namespace tarnwick::test {

// The path as the system calls take it.
QByteArray native(const QString &path);

// The whole file as bytes, or "<unreadable>" when it cannot be opened, so a
// missing file never compares equal to an empty one.
QByteArray readFile(const QString &path);

// Replaces the file with exactly these bytes; false when any of them did not
// reach it.
bool writeFile(const QString &path, const QByteArray &bytes);

// Every entry of a folder, hidden ones included, by name: a leftover
// temporary file shows here.
QStringList entries(const QString &folder);

// The number of file descriptors this process has open: a writer or reader
// that leaves one open shows as a difference.
int openFdCount();

// Fills the device that holds filler with that one file, then gives back
// about `leave` bytes; false unless the device really filled up.
bool fillDevice(const QString &filler, qint64 leave);

// Makes a file or folder immutable (chattr +i) for its scope, so that even
// root cannot change it or add and remove entries of a folder, and undoes
// it however the test ends, so the temporary folder can be removed.
class ImmutableGuard
{
public:
    explicit ImmutableGuard(QString path);
    ~ImmutableGuard();
    ImmutableGuard(const ImmutableGuard &) = delete;
    ImmutableGuard &operator=(const ImmutableGuard &) = delete;
    bool ok() const { return m_error == 0; }
    QByteArray why() const;

private:
    QString m_path;
    int m_error = 0;
};

// A tmpfs of the given size ("64k") mounted on folder for its scope: a
// device that really fills up.
class TmpfsMount
{
public:
    TmpfsMount(const QString &folder, const char *size);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;
    bool ok() const { return m_error == 0; }
    QByteArray why() const;

private:
    QString m_folder;
    int m_error = 0;
};

} // namespace tarnwick::test

// Skips the test when a guard above could not do its work here (it needs
// root and a file system that allows it), saying why.
#define REQUIRE_GUARD(guard)                                                                       \
    if (!(guard).ok())                                                                             \
    QSKIP((guard).why().constData())
