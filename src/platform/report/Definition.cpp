/*
 * Finds tables and formula fields by name, ignoring case, and makes deep copies of whole
 * definitions. The lookups scan in declaration order and give a place in the definition's own
 * vectors, so a pointer from formula() may dangle once another formula field is added. Formula
 * trees hang on pointers, so a copy clones each of them and assigns the plain members.
 */
#include "platform/report/Definition.h"

namespace report {

int Definition::tableIndex(QStringView formulaName) const
{
    // The name goes through the same conversion that names a table without an alias, so "Work
    // Schedules" finds "Work_Schedules"; case is left to the comparison.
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

// Works member by member because the trees inside need cloning. A member added to TableRef,
// Section, Element or Definition must be added here too, or the copy silently keeps its default.
std::unique_ptr<Definition> copyDefinition(const Definition& def)
{
    auto d = std::make_unique<Definition>();
    d->fileName = def.fileName;
    d->title = def.title;
    d->page = def.page;
    d->font = def.font;
    d->tables.reserve(def.tables.size());
    for (const TableRef& t : def.tables) {
        TableRef& c = d->tables.emplace_back();
        c.name = t.name;
        c.dbTable = t.dbTable;
        c.leftJoin = t.leftJoin;
        for (const JoinTerm& j : t.on)
            c.on.push_back(JoinTerm{cloneFormula(j.left.get()), cloneFormula(j.right.get())});
        c.columns = t.columns;
        c.columnTypes = t.columnTypes;
        c.columnNullable = t.columnNullable;
        c.indexed = t.indexed;
        c.line = t.line;
    }
    for (const FormulaField& f : def.formulas)
        d->formulas.push_back(FormulaField{f.name, f.text, cloneFormula(f.tree.get()), f.line});
    d->selectionText = def.selectionText;
    // Null for a report without a selection, as is the value of a line or box.
    d->selection = cloneFormula(def.selection.get());
    d->selectionLine = def.selectionLine;
    d->sorts = def.sorts;
    d->groups = def.groups;
    d->sections.reserve(def.sections.size());
    for (const Section& s : def.sections) {
        Section& c = d->sections.emplace_back();
        c.kind = s.kind;
        c.group = s.group;
        c.height = s.height;
        c.suppress = s.suppress;
        c.suppressBlank = s.suppressBlank;
        c.newPageBefore = s.newPageBefore;
        c.newPageAfter = s.newPageAfter;
        c.line = s.line;
        c.elements.reserve(s.elements.size());
        for (const Element& e : s.elements) {
            Element& k = c.elements.emplace_back();
            k.kind = e.kind;
            k.x = e.x;
            k.y = e.y;
            k.w = e.w;
            k.h = e.h;
            k.style = e.style;
            k.grow = e.grow;
            k.format = e.format;
            k.thickness = e.thickness;
            k.source = e.source;
            k.value = cloneFormula(e.value.get());
            k.line = e.line;
        }
    }
    return d;
}

} // namespace report
