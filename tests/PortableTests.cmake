# The test sources that need nothing of Windows: built into the Windows test programs and, by
# sanitize/, natively under the sanitizers. Names relative to tests/system and tests/graphics.
set(ZK_PORTABLE_SYSTEM_TESTS
  ErrTest.cpp
  StringTest.cpp
  TimeTest.cpp
  UtfTest.cpp
)
set(ZK_PORTABLE_GRAPHICS_TESTS
  AllocationCounter.cpp
  BlendModeTest.cpp
  ColorTest.cpp
  image/ImageFaultTest.cpp
  image/ImageLoaderCorpusTest.cpp
  image/ImageLoaderTest.cpp
  image/ImageTest.cpp
  RectTest.cpp
  RenderStatesTest.cpp
  TransformableTest.cpp
  TransformTest.cpp
  Vector2Test.cpp
  VertexTest.cpp
  ViewTest.cpp
)
# Names relative to tests/audio.
set(ZK_PORTABLE_AUDIO_TESTS
  codecs/DamagedFilesTest.cpp
  codecs/Mp3DecoderTest.cpp
  codecs/SampleConversionTest.cpp
  codecs/SoundFileReaderTest.cpp
  codecs/SoundFilesTest.cpp
  codecs/WavDecoderTest.cpp
)
