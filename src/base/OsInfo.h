#pragma once
// The name of the operating system, as the resource library reports it.

#include <QString>

// A readable product name ("Debian GNU/Linux 12 (bookworm)", "Windows 10
// Version 22H2"). The one system that cannot speak announcements is
// recognised by the exact text "Windows Vista".
QString GetOsInfo();
