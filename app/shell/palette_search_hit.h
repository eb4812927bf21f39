#pragma once
// A business record found by the global search, as the command palette shows
// and opens it. The kinds' facts are fixed: the list page that decides
// whether a kind is searched, the path of its record pages and the middle of
// its record tab id (the same tab ids as the record forms use, so a record
// found here reuses its open tab).

#include <QString>
#include <QStringList>
#include <vector>

namespace tovra::app::shell {

enum class SearchRecordKind { product, customer, supplier, salesOrder, invoice, quote, purchaseOrder };

struct SearchKindInfo {
  const char* name;
  const char* label;
  const char* pageId;
  const char* pathPrefix;
  const char* tabPart;
};

// The kinds in declaration order, and the fixed facts of each.
const std::vector<SearchRecordKind>& searchRecordKinds();
const SearchKindInfo& searchKindInfo(SearchRecordKind kind);

struct SearchHit {
  SearchRecordKind kind = SearchRecordKind::product;
  QString id;
  QString title;
  QString subtitle;
  int score = 1;  // 1 to 4

  QString path() const;   // pathPrefix + "/" + id
  QString tabId() const;  // "edit-" + tabPart + "-" + id
  bool operator==(const SearchHit&) const = default;
};

// The terms of a query: lower-cased, split at runs of white space, empty
// pieces dropped.
QStringList searchTerms(const QString& text);

}  // namespace tovra::app::shell
