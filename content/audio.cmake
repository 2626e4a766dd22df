# Sounds and music: synthesised from recipes, encoded to MP3 (appends to content_outputs).
# content/audio/NAME.txt becomes Assets/GameMain/Audio/NAME.mp3; the WAV stays in the build tree.
# Each file is its own command, so editing one recipe rebuilds only that sound.

find_program(ASHGRAVE_LAME lame REQUIRED)
set(audio_dir ${ASHGRAVE_CONTENT_DIR}/Assets/GameMain/Audio)
set(audio_wav_dir ${CMAKE_CURRENT_BINARY_DIR}/audio)
file(MAKE_DIRECTORY ${audio_dir} ${audio_wav_dir})

file(GLOB audio_recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/audio/*.txt)
foreach(recipe IN LISTS audio_recipes)
  get_filename_component(name ${recipe} NAME_WE)
  set(wav ${audio_wav_dir}/${name}.wav)
  set(mp3 ${audio_dir}/${name}.mp3)
  # Music keeps more detail; short effects are small at a lower variable rate.
  if(name MATCHES "^music_")
    set(lame_quality -V4)
  else()
    set(lame_quality -V5)
  endif()
  add_custom_command(
    OUTPUT ${mp3}
    COMMAND ashgrave-synth ${recipe} ${wav}
    # Mono; encoded beside the target and renamed so a failed run leaves no partial MP3. The encoder's
    # header records its delay and padding, which the decoder trims, so the music loops without a gap.
    COMMAND ${ASHGRAVE_LAME} --quiet ${lame_quality} -m m --noreplaygain ${wav} ${mp3}.tmp
    COMMAND ${CMAKE_COMMAND} -E rename ${mp3}.tmp ${mp3}
    DEPENDS ${recipe} ashgrave-synth
    COMMENT "Synthesising sound ${name}"
    VERBATIM)
  list(APPEND content_outputs ${mp3})
endforeach()
