// Video and picture files for the camera's tests, written by GStreamer pipelines run here.
#include <gst/gst.h>

#include <stdexcept>
#include <string>

#include "camera_sources.h"

namespace zu::test {

namespace {

// Writing a few seconds of small pictures takes a fraction of that on any machine.
constexpr GstClockTime kWriteWait = 30 * GST_SECOND;

std::string ErrorOf(GstMessage* message) {
  GError* error = nullptr;
  gst_message_parse_error(message, &error, nullptr);
  std::string text = error != nullptr ? error->message : "unknown error";
  if (error != nullptr) g_error_free(error);
  return text;
}

}  // namespace

void WriteWithGStreamer(const std::string& description) {
  gst_init(nullptr, nullptr);
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  if (error != nullptr) {
    const std::string text = error->message;
    g_error_free(error);
    if (pipeline != nullptr) gst_object_unref(pipeline);
    throw std::runtime_error("cannot build " + description + ": " + text);
  }
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message = gst_bus_timed_pop_filtered(
      bus, kWriteWait, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  std::string failure;
  if (message == nullptr) failure = "no end in time";
  else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) failure = ErrorOf(message);
  if (message != nullptr) gst_message_unref(message);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  if (!failure.empty()) throw std::runtime_error("cannot write with " + description + ": " + failure);
}

}  // namespace zu::test
