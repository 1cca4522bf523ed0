#include "platform/report/Definition.h"

namespace report {

int Definition::tableIndex(QStringView formulaName) const
{
    const QString wanted = formulaTableName(formulaName.toString().trimmed());
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

FormulaField* Definition::formula(QStringView name)
{
    for (FormulaField& f : formulas)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const FormulaField* Definition::formula(QStringView name) const
{
    return const_cast<Definition*>(this)->formula(name);
}

} // namespace report
