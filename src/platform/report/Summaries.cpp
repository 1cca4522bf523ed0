/*
 * Adds up the values of a summary and works out, from a report definition, which summaries each
 * element needs. analyseNeeds walks the sections in order: reach collects an element's calls
 * through formula fields, defaultLevel or a second argument gives each call its level, and calls
 * not on the band's own row get an accumulator. Specs refer to one another by index, so the
 * vectors of the result must keep their order.
 */
#include "platform/report/Summaries.h"

#include <algorithm>

namespace report {

void Accumulator::add(const db::Value& v)
{
    if (v.isNull())
        return;
    ++count;
    switch (v.kind()) {
    case db::Value::Kind::Double:
        anyDouble = true;
        doubleSum += v.toDouble();
        break;
    case db::Value::Kind::Currency:
        anyMoney = true;
        moneySum += v.toCurrency();
        break;
    default:
        intSum += v.toLong();
        break;
    }
}

db::Value Accumulator::result(Func f) const
{
    if (f == Func::Count)
        return db::Value(count);
    if (anyDouble)
        return db::Value(doubleSum + moneySum.toDouble() + double(intSum));
    if (anyMoney)
        return db::Value(moneySum + db::Currency::fromUnits(intSum * db::Currency::Scale));
    return db::Value(intSum);
}

int groupLevelOf(const Definition& def, const Node& field)
{
    for (size_t g = 0; g < def.groups.size(); ++g)
        if (def.groups[g].field.tableIndex == field.tableIndex && def.groups[g].field.column == field.column)
            return int(g) + 1;
    return 0;
}

namespace {

// The summary calls, page-count fields and row fields a formula reaches,
// formula fields followed (a summary's argument is the summary's own).
void reach(const Node& n, const Definition& def, std::vector<const Node*>& calls, ElementNeeds& needs, int depth = 0)
{
    switch (n.kind) {
    case Node::Kind::Call:
        if (n.func == Func::Count || n.func == Func::Sum) {
            if (std::find(calls.begin(), calls.end(), &n) == calls.end())
                calls.push_back(&n);
            // The argument is not descended into, so a field inside a summary does not set
            // needs.fields.
            return;
        }
        break;
    case Node::Kind::Special:
        if (n.special == Special::TotalPageCount)
            needs.totalPages = true;
        return;
    case Node::Kind::Field:
        needs.fields = true;
        return;
    case Node::Kind::FormulaRef:
        // The depth limit also ends formula fields that refer to each other in a circle.
        if (depth < 32)
            if (const FormulaField* f = def.formula(n.name); f && f->tree)
                reach(*f->tree, def, calls, needs, depth + 1);
        return;
    default:
        break;
    }
    for (const auto& a : n.args)
        reach(*a, def, calls, needs, depth);
}

int defaultLevel(const Section& s)
{
    switch (s.kind) {
    case Section::Kind::Details:
        return OwnRow;
    case Section::Kind::GroupHeader:
    case Section::Kind::GroupFooter:
        return s.group;
    default:
        return 0;
    }
}

} // namespace

ReportNeeds analyseNeeds(const Definition& def)
{
    ReportNeeds out;
    out.byLevel.resize(def.groups.size() + 1);
    const auto accumulatorOf = [&](const Node* node, int level) {
        for (size_t i = 0; i < out.accumulators.size(); ++i)
            if (out.accumulators[i].node == node && out.accumulators[i].level == level)
                return int(i);
        // Calls are told apart by node address. One call reached at levels 1 and 0 gets two
        // accumulators but a single argument entry, so its argument needs evaluating once per row.
        auto arg = std::find(out.arguments.begin(), out.arguments.end(), node);
        if (arg == out.arguments.end())
            arg = out.arguments.insert(arg, node);
        out.accumulators.push_back(AccumulatorSpec{node, level, int(arg - out.arguments.begin())});
        out.byLevel[size_t(level)].push_back(int(out.accumulators.size()) - 1);
        return int(out.accumulators.size()) - 1;
    };
    for (const Section& s : def.sections) {
        SectionNeeds& sn = out.sections.emplace_back();
        std::vector<const Node*> calls;
        for (const Element& e : s.elements) {
            // Added even for an element without a value, so that indices match those of
            // s.elements.
            ElementNeeds& en = sn.elements.emplace_back();
            if (!e.value)
                continue;
            std::vector<const Node*> mine;
            reach(*e.value, def, mine, en);
            for (const Node* c : mine) {
                auto it = std::find(calls.begin(), calls.end(), c);
                if (it == calls.end())
                    it = calls.insert(calls.end(), c);
                // If the first element reaches A and the second B and A, the section's calls are
                // A, B and the elements hold 0 and 1, 0.
                en.calls.push_back(int(it - calls.begin()));
            }
        }
        for (const Node* c : calls) {
            SummaryCall call;
            call.node = c;
            call.level = defaultLevel(s);
            if (c->args.size() == 2)
                call.level = std::max(1, groupLevelOf(def, *c->args[1]));
            // OwnRow is -1 and must not reach accumulatorOf, which indexes byLevel with the level.
            if (call.level != OwnRow)
                call.accumulator = accumulatorOf(c, call.level);
            sn.calls.push_back(call);
        }
    }
    return out;
}

} // namespace report
