#pragma once
// The subcommands of the fare-data tool that live in their own files. Each
// takes the arguments after its name and returns the exit code.

#include <QStringList>

int gtfsCommand(const QStringList &args);
int renderCommand(const QStringList &args);
int lintCommand(const QStringList &args);
int pluginCommand(const QStringList &args);

// Usage lines of these subcommands, for the tool's help.
QString gtfsUsage();
QString renderUsage();
QString lintUsage();
QString pluginUsage();
