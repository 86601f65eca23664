#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Provisional containers; the loader's index replaces them.
using SynonymMap = QHash<QString, QStringList>;
using RootList = QStringList;
