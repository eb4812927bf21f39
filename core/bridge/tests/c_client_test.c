/* Drives libtovra_bridge the way any outside caller can: dlopen, the one
 * header, one synchronous and one asynchronous call, both frames read, then a
 * memory workspace opened, asked for its company and closed.
 * Usage: core_bridge_c_client_test path/to/libtovra_bridge.so */
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "tovra_bridge.h"

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t arrived = PTHREAD_COND_INITIALIZER;
static uint8_t posted[256];
static int32_t posted_len = -1;
static int64_t posted_port = 0;

static bool post(int64_t port, const uint8_t* frame, int32_t len) {
  pthread_mutex_lock(&lock);
  posted_port = port;
  posted_len = len < (int32_t)sizeof posted ? len : (int32_t)sizeof posted;
  memcpy(posted, frame, (size_t)posted_len);
  pthread_cond_signal(&arrived);
  pthread_mutex_unlock(&lock);
  return true;
}

static int failures = 0;
#define CHECK(cond)                                                \
  do {                                                             \
    if (!(cond)) {                                                 \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                  \
    }                                                              \
  } while (0)

#define LOAD(name) name##_fn name##_ = (name##_fn)dlsym(library, #name)
typedef int32_t (*bridge_content_hash_fn)(void);
typedef void (*tovra_register_post_fn)(TovraPostFunction);
typedef uint8_t* (*tovra_buffer_alloc_fn)(int32_t);
typedef TovraSyncResult (*dispatch_sync_call_fn)(int32_t, uint8_t*, int32_t, int32_t);
typedef void (*dispatch_async_call_fn)(int32_t, int64_t, uint8_t*, int32_t, int32_t);
typedef void (*tovra_sync_result_free_fn)(uint8_t*, int32_t);

/* Runs an asynchronous call and copies its frame (at most sizeof posted
 * bytes) into out; answers the frame's length, or -1 when none arrived on the
 * port within five seconds. */
static int32_t call_async(dispatch_async_call_fn dispatch, int32_t id, int64_t port, uint8_t* args,
                          int32_t length, uint8_t* out) {
  pthread_mutex_lock(&lock);
  posted_len = -1;
  pthread_mutex_unlock(&lock);
  dispatch(id, port, args, length, length);
  struct timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += 5;
  pthread_mutex_lock(&lock);
  while (posted_len < 0) {
    if (pthread_cond_timedwait(&arrived, &lock, &deadline) != 0) break;
  }
  int32_t len = posted_port == port ? posted_len : -1;
  if (len > 0) memcpy(out, posted, (size_t)len);
  pthread_mutex_unlock(&lock);
  return len;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s libtovra_bridge.so\n", argv[0]);
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 1;
  }
  LOAD(bridge_content_hash);
  LOAD(tovra_register_post);
  LOAD(tovra_buffer_alloc);
  LOAD(dispatch_sync_call);
  LOAD(dispatch_async_call);
  LOAD(tovra_sync_result_free);
  if (!bridge_content_hash_ || !tovra_register_post_ || !tovra_buffer_alloc_ || !dispatch_sync_call_ ||
      !dispatch_async_call_ || !tovra_sync_result_free_) {
    fprintf(stderr, "a bridge entry is missing\n");
    return 1;
  }
  CHECK(bridge_content_hash_() == bridge_content_hash_());
  tovra_register_post_(post);

  /* Synchronous: domain_is_selectable_sales_order_status (173) with the text
   * "void". Its body is later work, so the frame is an error naming it. */
  uint8_t* args = tovra_buffer_alloc_(16);
  const uint8_t text[] = {4, 0, 0, 0, 'v', 'o', 'i', 'd'};
  memcpy(args, text, sizeof text);
  TovraSyncResult result = dispatch_sync_call_(173, args, 16, (int32_t)sizeof text);
  const char* expected = "domain_is_selectable_sales_order_status is not available yet";
  int32_t expected_len = (int32_t)strlen(expected);
  CHECK(result.len == 5 + expected_len);
  if (result.len == 5 + expected_len) {
    int32_t count;
    memcpy(&count, result.ptr + 1, 4);
    CHECK(result.ptr[0] == 1);
    CHECK(count == expected_len);
    CHECK(memcmp(result.ptr + 5, expected, (size_t)expected_len) == 0);
  }
  tovra_sync_result_free_(result.ptr, result.len);

  /* Asynchronous: tables_awaiting_row_mapping (507), no arguments: the frame
   * is success and an empty list, 0 0 0 0 0, on the reply port. */
  uint8_t frame[256];
  int32_t frame_len = call_async(dispatch_async_call_, 507, 42, NULL, 0, frame);
  const uint8_t empty_list[] = {0, 0, 0, 0, 0};
  CHECK(frame_len == 5 && memcmp(frame, empty_list, 5) == 0);

  /* A memory workspace through the registry: open_memory_workspace_store
   * (422, text) answers success and the i64 handle, workspace_company_id (513,
   * i64) success and the company text, close_workspace_store (38, i64)
   * success alone. */
  static const char company[] = "c-client-company";
  const int32_t company_len = (int32_t)strlen(company);

  args = tovra_buffer_alloc_(4 + company_len);
  memcpy(args, &company_len, 4);
  memcpy(args + 4, company, (size_t)company_len);
  frame_len = call_async(dispatch_async_call_, 422, 43, args, 4 + company_len, frame);
  int64_t handle = 0;
  CHECK(frame_len == 9 && frame[0] == 0);
  if (frame_len == 9) memcpy(&handle, frame + 1, 8);
  CHECK(handle > 0);

  args = tovra_buffer_alloc_(8);
  memcpy(args, &handle, 8);
  frame_len = call_async(dispatch_async_call_, 513, 44, args, 8, frame);
  CHECK(frame_len == 5 + company_len);
  if (frame_len == 5 + company_len) {
    int32_t count;
    memcpy(&count, frame + 1, 4);
    CHECK(frame[0] == 0);
    CHECK(count == company_len);
    CHECK(memcmp(frame + 5, company, (size_t)company_len) == 0);
  }

  args = tovra_buffer_alloc_(8);
  memcpy(args, &handle, 8);
  frame_len = call_async(dispatch_async_call_, 38, 45, args, 8, frame);
  CHECK(frame_len == 1 && frame[0] == 0);

  /* Closed: the company call now answers an error frame. */
  args = tovra_buffer_alloc_(8);
  memcpy(args, &handle, 8);
  frame_len = call_async(dispatch_async_call_, 513, 46, args, 8, frame);
  char not_open[64];
  const int32_t not_open_len = (int32_t)snprintf(not_open, sizeof not_open, "workspace %lld is not open",
                                                 (long long)handle);
  CHECK(frame_len == 5 + not_open_len);
  if (frame_len == 5 + not_open_len) {
    CHECK(frame[0] == 1);
    CHECK(memcmp(frame + 5, not_open, (size_t)not_open_len) == 0);
  }

  if (failures == 0) printf("c client: all frames read\n");
  return failures == 0 ? 0 : 1;
}
