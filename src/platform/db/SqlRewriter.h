#pragma once
// The passes of the rewrite over one level of the tree (the tokens between
// two parentheses), each level rewritten inside out. Internal to the rewrite.
#include "platform/db/Catalog.h"
#include "platform/db/SqlTree.h"

#include <optional>
#include <vector>

namespace db::sql {

class Rewriter {
public:
    Rewriter(QStringView text, Engine engine, const Catalog& catalog, const std::vector<Token>& tokens)
        : text_(text), engine_(engine), catalog_(catalog), tokens_(tokens) {}

    struct LevelInfo {
        bool text = false;     // the level is one expression that gives text
        bool anyText = false;  // one of its expressions gives text
    };

    // Rewrites one level: its statements, then the levels inside it, then
    // its tokens, then its expressions. `composite`: the level is a CASE.
    LevelInfo level(Nodes& seq, bool composite);

private:
    LevelInfo levelAt(Nodes& seq, bool composite);

    // statements (SqlRewriteStatements.cpp)
    void wrapCase(Nodes& seq, size_t from);
    void rewriteDeletes(Nodes& seq);
    void rewriteDelete(Nodes& seq, qsizetype i);
    void rewriteTop(Nodes& seq);

    // tokens (SqlRewrite.cpp)
    void rewriteWord(Nodes& seq, qsizetype i);
    void rewriteIsBoolean(Nodes& seq, qsizetype i);
    void rewriteFunction(Nodes& seq, qsizetype i, qsizetype g);
    void rewriteName(Node& n);
    void rewriteString(Nodes& seq, qsizetype i);
    void rewriteDate(Node& n);

    // names and types (SqlRewrite.cpp)
    const std::vector<const CatalogTable*>& statementTables();
    const CatalogColumn* columnOf(const QString& qualifier, const QString& column);
    bool columnIsText(const QString& qualifier, const QString& column);
    std::optional<ColumnType> partnerType(const Nodes& seq, qsizetype i);

    // expressions (SqlRewriteExpressions.cpp)
    bool functionText(const Node& fn, const Node& args) const;
    bool operandText(const Nodes& s, size_t b, size_t e);
    bool rangeText(const Nodes& s, size_t b, size_t e);
    LevelInfo expressions(Nodes& seq);
    bool expression(Nodes& seq, size_t b, size_t e, Nodes& out);
    bool additive(Nodes& part);

    QStringView text_;
    Engine engine_;
    const Catalog& catalog_;
    const std::vector<Token>& tokens_;
    std::optional<std::vector<const CatalogTable*>> tables_;
    int depth_ = 0; // levels being rewritten, one inside the other
};

} // namespace db::sql
