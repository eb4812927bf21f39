#pragma once
// Repositories over one NativeWorkspace: the generic entity repository, the
// document repository (header and lines saved together) and the typed
// product, customer and supplier repositories.
//
// Every write first applies the write wiring's LAN-terminal rule (a LAN
// terminal writing a hub-managed table through BusinessWrites is refused with
// HubManagedWrite before anything is sent), makes sure the store knows the
// LAN-terminal flag, then makes one bridge call; a store refusal naming
// "LAN_HUB_MANAGED: <table>" becomes HubManagedWrite, any other failure
// reaches the caller unchanged.
//
// Writes take the transaction context they run in (see
// workspace_transaction.h): inside NativeWorkspace::transaction pass the body's
// context; a write without it waits for a running transaction to end.
//
// A repository holds its workspace by reference: it is valid while the
// workspace object lives, and its calls fail with the store's error once the
// workspace is closed. Making one does no I/O.

#include <QDateTime>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/native/bridge/bridge_errors.h"
#include "app/native/entities/entities.g.h"
#include "app/native/native_workspace.h"
#include "app/native/write_wiring.h"

namespace tovra::app::native {

namespace detail {

inline std::string errorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const BridgeException& e) {
    return e.message();
  } catch (const BridgePanicException& e) {
    return e.message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return {};
  }
}

inline QCoro::Task<void> nothingToDo() { co_return; }

inline std::string utcStampNow() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

}  // namespace detail

template <class T>
class NativeEntityRepository {
 public:
  NativeEntityRepository(NativeWorkspace& workspace, EntityCodec<T> codec, std::shared_ptr<const WriteWiring> writes)
      : workspace_(&workspace), codec_(codec), writes_(std::move(writes)) {}

  NativeWorkspace& workspace() const { return *workspace_; }
  const EntityCodec<T>& codec() const { return codec_; }
  const WriteWiring& writes() const { return *writes_; }

  QCoro::Task<std::vector<T>> all() const { return workspace_->readAll(codec_); }
  QCoro::Task<std::optional<T>> byId(std::string id) const { return workspace_->readById(codec_, std::move(id)); }

  template <class R>
  WatchStream<R> watching(std::function<QCoro::Task<R>()> read) const {
    return workspace_->watching<R>(std::string(codec_.table), std::move(read));
  }
  WatchStream<std::vector<T>> watchAll() const {
    NativeWorkspace* ws = workspace_;
    EntityCodec<T> codec = codec_;
    return watching<std::vector<T>>([ws, codec] { return ws->readAll(codec); });
  }

  QCoro::Task<void> save(T entity, WorkspaceTransactionContext context = {}) const {
    return saveRowText(codec_.toJson(entity).dump(), context);
  }
  // save as a function value for callbacks; each call keeps its own copy of
  // this repository, so it stays valid while the workspace lives.
  std::function<QCoro::Task<void>(T)> saveFunction() const {
    auto self = std::make_shared<const NativeEntityRepository<T>>(*this);
    return [self](T entity) -> QCoro::Task<void> {
      auto keep = self;  // the frame keeps the repository, not the lambda
      co_await keep->save(std::move(entity));
    };
  }
  // A few columns of a stored row: "id", "company_id", the changed columns,
  // "updated_at" and the raised "version", sent as given.
  QCoro::Task<void> savePartial(nlohmann::json row, WorkspaceTransactionContext context = {}) const {
    return saveRowText(row.dump(), context);
  }
  QCoro::Task<void> saveAll(std::vector<T> entities, WorkspaceTransactionContext context = {}) const {
    if (entities.empty()) return detail::nothingToDo();
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& e : entities) rows.push_back(codec_.toJson(e));
    return writeTo({table()}, context, [this, text = rows.dump()]() {
      return workspace_->calls()->saveRows(workspace_->handle(), table(), text, writes_->writeKind());
    });
  }
  // Rows that replace retired records: (source record id, new row), in order.
  QCoro::Task<void> restoreAll(std::vector<std::pair<std::string, T>> entries,
                               WorkspaceTransactionContext context = {}) const {
    if (entries.empty()) return detail::nothingToDo();
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& [source, entity] : entries) {
      nlohmann::ordered_json entry;
      entry["source"] = source;
      entry["row"] = codec_.toJson(entity);
      rows.push_back(std::move(entry));
    }
    return writeTo({table()}, context, [this, text = rows.dump()]() {
      return workspace_->calls()->restoreRows(workspace_->handle(), table(), text, writes_->writeKind());
    });
  }
  // Marks the row deleted at `stamp` (now, in UTC, when absent); answers the
  // store's boolean.
  QCoro::Task<bool> delete_(std::string id, std::optional<std::string> stamp = std::nullopt,
                            WorkspaceTransactionContext context = {}) const {
    std::string at = stamp ? *stamp : detail::utcStampNow();
    return writeTo({table()}, context, [this, id = std::move(id), at = std::move(at)]() {
      return workspace_->calls()->deleteRow(workspace_->handle(), table(), id, at, writes_->writeKind());
    });
  }

  QCoro::Task<nlohmann::json> editView(std::string id) const {
    std::string text = co_await workspace_->calls()->entityEditView(workspace_->handle(), table(), std::move(id));
    co_return decodeJsonObject(text, "entity_edit_view");
  }
  // The save of an edit screen. The LAN-terminal table rule is the store's
  // here, and its refusal reaches the caller as the bridge error.
  QCoro::Task<void> saveEdit(T entity, nlohmann::json changes, nlohmann::json view,
                             WorkspaceTransactionContext context = {}) const {
    wire({});
    std::string row = codec_.toJson(entity).dump();
    co_await workspace_->write(context, [&]() -> QCoro::Task<void> {
      co_await ensureWiring();
      co_await workspace_->calls()->saveEntityEdit(workspace_->handle(), table(), row, view.dump(), changes.dump(),
                                                   writes_->writeKind());
    });
  }

 protected:
  std::string table() const { return std::string(codec_.table); }

  // The LAN-terminal table rule: throws HubManagedWrite for the first table a
  // terminal may not write. Sends nothing.
  void wire(const std::vector<std::string>& tables) const {
    if (!writes_->isBusiness()) return;
    if (workspace_->lanClient()) {
      for (const auto& t : tables) {
        if (!isTerminalWritable(t)) throw HubManagedWrite();
      }
    }
  }
  QCoro::Task<void> ensureWiring() const {
    if (writes_->isBusiness()) co_await workspace_->ensureWriteWiring();
  }

  // One write: the rule, the wiring, then `call` inside the hub-managed
  // translation, queued behind a transaction that is not `context`'s.
  template <class F, class R = typename std::invoke_result_t<F&>::value_type>
  QCoro::Task<R> writeTo(std::vector<std::string> tables, WorkspaceTransactionContext context, F call) const {
    wire(tables);
    co_return co_await workspace_->write(context, [this, &call]() -> QCoro::Task<R> {
      co_await ensureWiring();
      co_return co_await hubManaged(call);
    });
  }

  template <class F, class R = typename std::invoke_result_t<F&>::value_type>
  static QCoro::Task<R> hubManaged(F& call) {
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> value;
    try {
      if constexpr (std::is_void_v<R>) {
        co_await call();
        value = true;
      } else {
        value = co_await call();
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      if (hubManagedTableIn(detail::errorText(failure))) throw HubManagedWrite();
      std::rethrow_exception(failure);
    }
    if constexpr (!std::is_void_v<R>) co_return std::move(*value);
  }

  QCoro::Task<void> saveRowText(std::string text, WorkspaceTransactionContext context) const {
    return writeTo({table()}, context, [this, text = std::move(text)]() {
      return workspace_->calls()->saveRow(workspace_->handle(), table(), text, writes_->writeKind());
    });
  }

  NativeWorkspace* workspace_;
  EntityCodec<T> codec_;
  std::shared_ptr<const WriteWiring> writes_;
};

template <class D, class L>
class NativeDocumentRepository : public NativeEntityRepository<D> {
  using Base = NativeEntityRepository<D>;

 public:
  NativeDocumentRepository(NativeWorkspace& workspace, EntityCodec<D> codec, bridge::DocumentKind kind,
                           EntityCodec<L> lineCodec, std::shared_ptr<const WriteWiring> writes)
      : Base(workspace, codec, std::move(writes)), kind_(kind), lineCodec_(lineCodec) {}

  bridge::DocumentKind kind() const { return kind_; }

  QCoro::Task<std::vector<L>> linesFor(std::string documentId) const {
    std::string text = co_await calls()->documentLines(handle(), kind_, std::move(documentId));
    co_return _decodeList(lineCodec_, text);
  }

  // Header and lines in one native write. `fromStored` is the stored version
  // the document was loaded from, sent under "__from_stored".
  QCoro::Task<void> saveWithLines(D header, std::vector<L> lines, std::optional<nlohmann::json> fromStored = std::nullopt,
                                  WorkspaceTransactionContext context = {}) const {
    this->wire({this->table(), std::string(lineCodec_.table)});
    nlohmann::ordered_json headerJson = this->codec_.toJson(header);
    if (fromStored) headerJson["__from_stored"] = *fromStored;
    nlohmann::ordered_json linesJson = nlohmann::ordered_json::array();
    for (const auto& line : lines) linesJson.push_back(lineCodec_.toJson(line));
    std::string headerText = headerJson.dump();
    std::string linesText = linesJson.dump();
    auto call = [this, &headerText, &linesText]() {
      return calls()->saveDocument(handle(), kind_, headerText, linesText, this->writes_->writeKind());
    };
    co_await this->workspace_->write(context, [this, &call]() -> QCoro::Task<void> {
      co_await this->ensureWiring();
      co_await Base::hubManaged(call);
    });
  }

  QCoro::Task<std::string> nextNumber(std::string prefix) const {
    return calls()->nextDocumentNumber(handle(), kind_, std::move(prefix));
  }

  QCoro::Task<nlohmann::json> legacyQuoteReviewView(std::string quoteId) const {
    std::string text = co_await calls()->legacyQuoteReviewView(handle(), std::move(quoteId));
    co_return decodeJsonObject(text, "legacy_quote_review_view");
  }
  QCoro::Task<nlohmann::json> legacyQuoteReviewContext(std::string quoteId, std::optional<std::string> connection,
                                                       std::string reviewerId,
                                                       std::optional<std::string> linkedOrderId) const {
    std::string text = co_await calls()->legacyQuoteReviewContext(handle(), std::move(quoteId),
                                                                  std::move(linkedOrderId), std::move(reviewerId),
                                                                  std::move(connection));
    co_return decodeJsonObject(text, "legacy_quote_review_context");
  }
  QCoro::Task<nlohmann::json> submitLegacyQuoteReview(std::string quoteId, nlohmann::json context, std::string action,
                                                      std::string note, nlohmann::json actor,
                                                      std::optional<nlohmann::json> plan = std::nullopt,
                                                      WorkspaceTransactionContext tx = {}) const {
    const auto source = context.find("sourceId");
    if (!context.is_object() || source == context.end() || *source != nlohmann::json(quoteId)) {
      throw std::logic_error("Review source does not match captured context.");
    }
    this->wire({});
    const auto userId = actor.is_object() ? actor.find("localUserId") : actor.end();
    if (!actor.is_object() || userId == actor.end() || !userId->is_string()) {
      throw DecodingError("the reviewer has no \"localUserId\"");
    }
    std::string reviewer = userId->template get<std::string>();
    std::string planText = plan ? plan->dump() : std::string("null");
    std::string text = co_await this->workspace_->write(tx, [&]() -> QCoro::Task<std::string> {
      co_await this->ensureWiring();
      co_return co_await calls()->submitLegacyQuoteReview(handle(), context.dump(), action, planText, reviewer, note,
                                                          this->writes_->writeKind());
    });
    co_return decodeJsonObject(text, "submit_legacy_quote_review");
  }
  QCoro::Task<nlohmann::json> archiveLegacyQuoteReview(std::string quoteId, std::string reviewerId) const {
    std::string text = co_await calls()->archiveLegacyQuoteReview(handle(), std::move(quoteId), std::move(reviewerId));
    co_return decodeJsonObject(text, "archive_legacy_quote_review");
  }
  QCoro::Task<nlohmann::json> quoteConversionView(std::string quoteId) const {
    std::string text = co_await calls()->quoteConversionView(handle(), std::move(quoteId));
    co_return decodeJsonObject(text, "quote_conversion_view");
  }
  QCoro::Task<nlohmann::json> submitQuoteConversion(std::string quoteId, std::string date, std::string orderId,
                                                    std::string orderNumber, nlohmann::json view,
                                                    WorkspaceTransactionContext tx = {}) const {
    this->wire({});
    std::string text = co_await this->workspace_->write(tx, [&]() -> QCoro::Task<std::string> {
      co_await this->ensureWiring();
      co_return co_await calls()->submitQuoteConversion(handle(), quoteId, view.dump(), orderId, orderNumber, date,
                                                        this->writes_->writeKind());
    });
    co_return decodeJsonObject(text, "submit_quote_conversion");
  }

 private:
  WorkspaceCalls* calls() const { return this->workspace_->calls().get(); }
  int64_t handle() const { return this->workspace_->handle(); }

  bridge::DocumentKind kind_;
  EntityCodec<L> lineCodec_;
};

class NativeProductsRepository : public NativeEntityRepository<ProductEntity> {
 public:
  NativeProductsRepository(NativeWorkspace& workspace, std::shared_ptr<const WriteWiring> writes)
      : NativeEntityRepository(workspace, productEntityCodec, std::move(writes)) {}

  // The products that can be sold now.
  QCoro::Task<std::vector<ProductEntity>> sellable() const {
    std::string text = co_await workspace_->calls()->sellableProducts(workspace_->handle());
    co_return _decodeList(productEntityCodec, text);
  }
  WatchStream<std::vector<ProductEntity>> watchSellable() const {
    NativeProductsRepository self = *this;
    return watching<std::vector<ProductEntity>>([self] { return self.sellable(); });
  }
};

class NativeCustomersRepository : public NativeEntityRepository<CustomerEntity> {
 public:
  NativeCustomersRepository(NativeWorkspace& workspace, std::shared_ptr<const WriteWiring> writes)
      : NativeEntityRepository(workspace, customerEntityCodec, std::move(writes)) {}
};

class NativeSuppliersRepository : public NativeEntityRepository<SupplierEntity> {
 public:
  NativeSuppliersRepository(NativeWorkspace& workspace, std::shared_ptr<const WriteWiring> writes)
      : NativeEntityRepository(workspace, supplierEntityCodec, std::move(writes)) {}
};

template <class T>
NativeEntityRepository<T> NativeWorkspace::repository(const EntityCodec<T>& codec,
                                                      std::shared_ptr<const WriteWiring> writes) {
  return NativeEntityRepository<T>(*this, codec, std::move(writes));
}

template <class D, class L>
NativeDocumentRepository<D, L> NativeWorkspace::document(const EntityCodec<D>& codec, bridge::DocumentKind kind,
                                                         const EntityCodec<L>& lineCodec,
                                                         std::shared_ptr<const WriteWiring> writes) {
  return NativeDocumentRepository<D, L>(*this, codec, kind, lineCodec, std::move(writes));
}

inline NativeProductsRepository NativeWorkspace::products(std::shared_ptr<const WriteWiring> writes) {
  return NativeProductsRepository(*this, std::move(writes));
}
inline NativeCustomersRepository NativeWorkspace::customers(std::shared_ptr<const WriteWiring> writes) {
  return NativeCustomersRepository(*this, std::move(writes));
}
inline NativeSuppliersRepository NativeWorkspace::suppliers(std::shared_ptr<const WriteWiring> writes) {
  return NativeSuppliersRepository(*this, std::move(writes));
}

}  // namespace tovra::app::native
