// The generated function table against the function list (bridge-functions.tsv
// in TOVRA_DATA_DIR): ids are the contract with the app and never move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "bridge/generated/functions.h"
#include "testing/paths.h"

namespace tovra::bridge {
namespace {

struct Listed {
  std::string name, mode, module;
};

std::map<int32_t, Listed> read_function_list() {
  // The data folder sits beside the project's root when the environment does
  const std::string dir = tovra::testing::data_dir();
  std::ifstream in(dir + "/bridge-functions.tsv");
  EXPECT_TRUE(in) << "cannot read bridge-functions.tsv";
  std::map<int32_t, Listed> out;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id;
    Listed f;
    std::getline(fields, id, '\t');
    std::getline(fields, f.name, '\t');
    std::getline(fields, f.mode, '\t');
    std::getline(fields, f.module, '\t');
    out[std::stoi(id)] = f;
  }
  return out;
}

TEST(FunctionTable, MatchesTheFunctionList) {
  auto listed = read_function_list();
  ASSERT_FALSE(listed.empty());
  ASSERT_EQ(std::size(kFunctions), listed.size());
  for (const FunctionInfo& f : kFunctions) {
    auto it = listed.find(f.id);
    ASSERT_NE(it, listed.end()) << "id " << f.id << " is not in the list";
    EXPECT_EQ(f.name, it->second.name) << "id " << f.id;
    EXPECT_EQ(f.mode == CallMode::Synchronous ? "sync" : "async", it->second.mode) << f.name;
    EXPECT_EQ(f.module, it->second.module) << f.name;
  }
}

TEST(FunctionTable, IdsNamesAndCamelForms) {
  std::set<std::string_view> names, camels;
  int32_t previous = 0;
  for (const FunctionInfo& f : kFunctions) {
    EXPECT_GT(f.id, previous) << "the table is ordered by id";
    previous = f.id;
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    EXPECT_TRUE(camels.insert(f.camel_name).second) << f.camel_name;
  }
  EXPECT_EQ(previous, kMaxFunctionId);
  // The app's name of a function: underscores dropped, later words capitalised.
  auto camel = [](int32_t id) {
    for (const FunctionInfo& f : kFunctions)
      if (f.id == id) return f.camel_name;
    return std::string_view();
  };
  EXPECT_EQ(camel(336), "domainRoundMoney");
  EXPECT_EQ(camel(73), "domainBase64UrlDecodeBytes");
}

TEST(FunctionTable, EverySignatureIsWrittenDown) {
  for (const FunctionInfo& f : kFunctions) EXPECT_TRUE(f.signature_known) << f.name << " is still pending";
  // Functions that cannot fail have no error result: only a panic ends them.
  auto fails = [](std::string_view name) {
    for (const FunctionInfo& f : kFunctions)
      if (f.name == name) return f.can_fail;
    ADD_FAILURE() << name;
    return false;
  };
  EXPECT_FALSE(fails("init_app"));
  EXPECT_FALSE(fails("domain_next_document_number"));
  EXPECT_TRUE(fails("domain_can_create_invoice_for_sales_order"));
  EXPECT_TRUE(fails("read_by_id"));
}

}  // namespace
}  // namespace tovra::bridge
