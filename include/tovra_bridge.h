/* libtovra_bridge: the whole outside face of the Tovra core.
 *
 * Every call names a bridge function by its id and carries its arguments in
 * the bridge's byte encoding, in a buffer obtained from tovra_buffer_alloc.
 * The call owns that buffer from the moment it is entered and frees it.
 *
 * A result frame starts with a kind byte: 0 success (the encoded result
 * follows), 1 error (the error report follows as a text: int32 byte count,
 * then UTF-8), 2 stream closed (nothing follows), 3 panic (the panic text
 * follows as a text). A malformed argument buffer or a fault inside a function
 * is answered with a panic frame; the library stays usable.
 *
 * Calling order: read bridge_content_hash and refuse a library whose hash
 * differs from your own, register the post function, call init_app (id 408),
 * then call any function through the dispatcher of its mode.
 *
 * Every entry may be called from any thread; none lets a failure unwind into
 * the caller. An id that names no function of the dispatcher's mode is
 * answered with a panic frame (posted to reply_port for an asynchronous call)
 * and frees its buffer; the library stays usable.
 */
#ifndef TOVRA_BRIDGE_H
#define TOVRA_BRIDGE_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#define TOVRA_NOEXCEPT noexcept
#else
#define TOVRA_NOEXCEPT
#endif

#define TOVRA_BRIDGE_API __attribute__((visibility("default")))

/* The result frame of a synchronous call: exactly len bytes at ptr, owned by
 * the caller until it hands them back to tovra_sync_result_free. A len of 0
 * (ptr NULL) means not even a panic frame could be built. */
typedef struct TovraSyncResult {
  uint8_t* ptr;
  int32_t len;
} TovraSyncResult;

/* Receives the frames of asynchronous calls and the items of streams. frame is
 * valid only during the call: copy what you keep. Return false when the port is
 * closed; the frame is then dropped. Called from library threads, possibly
 * several at once. */
typedef bool (*TovraPostFunction)(int64_t port, const uint8_t* frame, int32_t len);

/* Runs an asynchronous function: returns at once; its one result frame is
 * posted to reply_port later. */
TOVRA_BRIDGE_API void dispatch_async_call(int32_t function_id, int64_t reply_port, uint8_t* args,
                                          int32_t capacity, int32_t length) TOVRA_NOEXCEPT;

/* Runs a synchronous function on the calling thread and returns its frame. */
TOVRA_BRIDGE_API TovraSyncResult dispatch_sync_call(int32_t function_id, uint8_t* args, int32_t capacity,
                                                    int32_t length) TOVRA_NOEXCEPT;

/* Stands for this build's function table and encoding. */
TOVRA_BRIDGE_API int32_t bridge_content_hash(void) TOVRA_NOEXCEPT;

/* Hands the output of an app-side callback back to the native call waiting for
 * it. No bridge function passes a callback today: the frame is released. */
TOVRA_BRIDGE_API void deliver_callback_output(int32_t call_id, uint8_t* frame, int32_t capacity,
                                              int32_t length) TOVRA_NOEXCEPT;

/* A zero-filled argument buffer of capacity bytes; NULL for a negative or zero
 * capacity (pass NULL with capacity 0 for a call without arguments). */
TOVRA_BRIDGE_API uint8_t* tovra_buffer_alloc(int32_t capacity) TOVRA_NOEXCEPT;

/* Frees an argument buffer that was not handed to a call. */
TOVRA_BRIDGE_API void tovra_buffer_free(uint8_t* ptr, int32_t capacity) TOVRA_NOEXCEPT;

/* Frees the frame of a synchronous call; a len of 0 frees nothing. */
TOVRA_BRIDGE_API void tovra_sync_result_free(uint8_t* ptr, int32_t len) TOVRA_NOEXCEPT;

/* Registers the function through which frames reach the app. Until one is
 * registered every post is refused. */
TOVRA_BRIDGE_API void tovra_register_post(TovraPostFunction post) TOVRA_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* TOVRA_BRIDGE_H */
