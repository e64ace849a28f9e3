; Slideshow: started from BASIC with RUN (LOAD"*",8,1 brings it from the disk's first file), it
; loads the pictures of its disk one after another through the KERNAL, from the drive it was
; loaded from, and shows each with the viewer code of its kind: multicolour bitmap, FLI,
; interlaced FLI, multicolour interlace. A key or fire on either joystick shows the next picture,
; and so does the delay when the disk sets one; after the last picture the first comes again.
; RUN/STOP gives the text screen back and returns to BASIC.
;
; The disk writer appends a table at "show_table" that says what to load and where its parts go:
;   +0  word   frames a picture shows before the next (0: until a key)
;   +2  byte   number of pictures (1-255)
;   then each picture:
;       byte   kind: 0 multicolour bitmap, 1 FLI, 2 interlaced FLI, 3 multicolour interlace
;       word   where the file loads, its load address left out (the KERNAL's LOAD with
;              secondary address 0)
;       byte   name length, then the name's bytes
;       byte   number of copies, then each: word source, word target, word length, byte the
;              processor port while it runs
; The copies put the picture's parts where its viewer shows them; they run upwards, in order,
; and the writer sees to it that none overwrites what a later one still reads. Files load at
; $3c00 and above; this program with its table ends below.
;
; Memory while a picture shows (the viewers' maps):
;   multicolour bitmap   video matrix $5c00, bitmap $6000 (VIC bank 1)
;   FLI                  video matrices $4000-$5fff, bitmap $6000 (bank 1)
;   interlaced FLI       frame 1 as FLI; frame 2's matrices $c000-$dfff, bitmap $e000 (bank 3)
;   multicolour interlace frame 1 as the bitmap; frame 2's matrix $8000, bitmap $a000 (bank 2)
; with colour RAM at $d800, and the backgrounds in "line_backgrounds" (FLI: one a line) and
; "picture_background".

        .cpu "6502"
        .include "c64.asm"
        .include "fli.asm"

; --- KERNAL ---
setlfs         = $ffba          ; A logical file, X device, Y secondary address
setnam         = $ffbd          ; A name length, X/Y the name
load           = $ffd5          ; A 0, X/Y where to load; carry set on an error
last_device    = $ba            ; the device the last file came from: this program's drive
nmi_vector     = $fffa          ; in the RAM beneath the KERNAL, used while the copies switch it out

; --- zero page ---
entry          = $22            ; walks the table (BASIC's utility pointers: free during a SYS)
copy_entry     = $24            ; walks the copies of a picture

; --- the VIC-II set-ups of the viewers ---
first_bank_bits = %10           ; bank 1, $4000-$7fff
bitmap_memory  = ((($5c00 - $4000) / $0400) << 4) | ((($6000 - $4000) / $2000) << 3)
mci_memory     = ((($8000 - $8000) / $0400) << 4) | ((($a000 - $8000) / $2000) << 3)
multicolour    = text_control2 | $10    ; x scroll 0, frame 1
bitmap_control = text_control1 | $20    ; bitmap mode, display on
below_picture  = first_line + 200

kind_bitmap    = 0
kind_fli       = 1
kind_ifli      = 2
kind_mci       = 3

        #basic_sys_line start

; Read by the disk writer, at a fixed place after the BASIC line: where the copies of the
; backgrounds go, and where the table starts.
        .word line_backgrounds
        .word picture_background
        .word show_table

start
        tsx                             ; the stack as SYS left it, for the way back to BASIC
        stx saved_stack
        lda last_device
        bne +
        lda #8
+       sta device
        lda #<ignore_nmi                ; RESTORE while the KERNAL is switched out does nothing
        sta nmi_vector
        lda #>ignore_nmi
        sta nmi_vector+1
        lda #0
        sta failures
first_picture
        lda #<(show_table + 3)
        sta entry
        lda #>(show_table + 3)
        sta entry+1
        lda #0
        sta picture_number
next_picture
        jsr blank_screen
        jsr read_entry
        jsr load_picture
        bcs not_loaded
        lda #0
        sta failures
        jsr place_picture
        jsr show_picture
        jmp following
not_loaded
        inc failures                    ; a disk without any picture left to load ends the show
        lda failures
        cmp show_table + 2
        bcc following
        jmp leave_to_basic
following
        inc picture_number
        lda picture_number
        cmp show_table + 2
        bcs first_picture
        jmp next_picture

; The text screen's bank with the display off and a black border while the KERNAL loads, its
; interrupt running.
blank_screen
        lda #all_roms_and_io
        sta processor_port
        lda #0
        sta sprites_on
        sta vic_border
        lda #text_control1 & ~$10
        sta vic_control1
        lda cia2_port_a
        ora #text_bank_bits
        sta cia2_port_a
        cli
        rts

; The entry at "entry": its kind, load address, name and copies; "entry" is left at the next one.
read_entry
        ldy #0
        lda (entry),y
        sta kind
        iny
        lda (entry),y
        sta load_address
        iny
        lda (entry),y
        sta load_address+1
        iny
        lda (entry),y
        sta name_length
        iny
        tya                             ; the name starts here
        clc
        adc entry
        sta name_address
        lda entry+1
        adc #0
        sta name_address+1
        tya
        clc
        adc name_length
        tay
        lda (entry),y
        sta copy_count
        iny
        tya                             ; the copies start here
        jsr advance_entry
        lda copy_count                  ; 7 bytes a copy
        asl a
        asl a
        asl a
        sec
        sbc copy_count
        sta copy_bytes
        jmp advance_entry

; Moves "entry" on by A bytes.
advance_entry
        clc
        adc entry
        sta entry
        bcc +
        inc entry+1
+       rts

; The KERNAL's LOAD of the entry's file to its load address; carry set when it failed.
load_picture
        lda #1
        ldx device
        ldy #0                          ; secondary address 0: load where X/Y say
        jsr setlfs
        lda name_length
        ldx name_address
        ldy name_address+1
        jsr setnam
        lda #0
        ldx load_address
        ldy load_address+1
        jmp load

; The picture's copies, interrupts off, each with its own ROM and I/O choice; "entry" points past
; them already, so they are found counting back from there. The backgrounds start black.
place_picture
        sei
        lda #0
        sta picture_background
        ldx #200
-       sta line_backgrounds - 1,x
        dex
        bne -
        lda entry                       ; back to the first copy
        sec
        sbc copy_bytes
        sta copy_entry
        lda entry+1
        sbc #0
        sta copy_entry+1
        lda copy_count
        sta copies_left
next_copy
        lda copies_left
        beq copies_done
        ldy #0
-       lda (copy_entry),y              ; source, target, length, port into place
        sta source,y
        iny
        cpy #4
        bne -
        lda (copy_entry),y
        sta copy_length
        iny
        lda (copy_entry),y
        sta copy_length+1
        iny
        lda (copy_entry),y
        sta processor_port
        lda copy_entry
        clc
        adc #7
        sta copy_entry
        bcc +
        inc copy_entry+1
+       ldx copy_length+1
        lda copy_length
        jsr copy
        lda #all_roms_and_io
        sta processor_port
        dec copies_left
        jmp next_copy
copies_done
        rts

show_picture
        ldx kind
        cpx #kind_fli
        beq show_fli
        cpx #kind_ifli
        beq show_ifli
        cpx #kind_mci
        beq show_mci

; --- multicolour bitmap and multicolour interlace: one swap a frame below the picture ---
show_bitmap
        lda #0                          ; nothing swaps
        sta swap_bank
        sta swap_memory
        sta swap_scroll
        jmp show_bitmaps
show_mci
        lda #first_bank_bits ^ %01      ; bank 2 for frame 2
        sta swap_bank
        lda #bitmap_memory ^ mci_memory
        sta swap_memory
        lda #1
        sta swap_scroll
show_bitmaps
        jsr start_picture
        lda picture_background          ; the border shows the background colour too
        sta vic_border
        sta vic_background
        lda #bitmap_memory
        sta vic_memory
        lda #bitmap_control
        sta vic_control1
bitmap_frame
        lda #below_picture
-       cmp raster
        bne -
        jsr swap_frames
        jsr frame_input
        bcs picture_done
        lda #below_picture
-       cmp raster                      ; one swap a frame: this line must pass first
        beq -
        bne bitmap_frame
picture_done
        rts

; --- FLI and interlaced FLI: the FLI viewers' raster loop ---
show_fli
        lda #0
        sta swap_bank
        sta swap_scroll
        jmp show_flis
show_ifli
        lda #first_bank_bits            ; bank 3 for frame 2
        sta swap_bank
        lda #1
        sta swap_scroll
show_flis
        lda #0
        sta swap_memory
        jsr start_picture
        #start_fli_show
        lda #0                          ; the border black, as the pictures have no colour for it
        sta vic_border
fli_frame
        lda #matrix_bits(0)             ; line 0 as the lines above it leave it
        sta vic_memory
        lda line_backgrounds
        sta vic_background
        lda #control_bits(0)
        sta vic_control1
        #reach_first_picture_line
        #fli_lines_with_backgrounds line_backgrounds
        lda #below_picture
-       cmp raster
        bne -
        jsr swap_frames
        jsr frame_input
        bcs +
        jmp fli_frame
+       rts

; Frame 1's bank and multicolour, interrupts off, the delay counted from its start, and no key
; taken until every key held now is let go.
start_picture
        sei
        #select_vic_bank first_bank_bits
        lda #multicolour
        sta vic_control2
        lda show_table
        sta delay_left
        lda show_table+1
        sta delay_left+1
        lda #0
        sta armed
        rts

; The other frame of an interlaced picture: bank, video matrix and x scroll by the masks, which
; are 0 for a picture of one frame.
swap_frames
        lda cia2_port_a
        eor swap_bank
        sta cia2_port_a
        lda vic_memory
        eor swap_memory
        sta vic_memory
        lda vic_control2
        eor swap_scroll
        sta vic_control2
        rts

; Once a frame: carry set when the next picture is due (a key, fire, or the delay run out), the
; way back to BASIC for RUN/STOP. A key or fire counts only once none has been down since the
; picture began.
frame_input
        jsr read_input
        beq no_input
        ldx armed
        beq keep_showing
        cmp #2
        bne next_due
        jmp leave_to_basic
no_input
        lda #1
        sta armed
        lda show_table                  ; no delay: until a key
        ora show_table+1
        beq keep_showing
        lda delay_left
        bne +
        dec delay_left+1
+       dec delay_left
        lda delay_left
        ora delay_left+1
        bne keep_showing
next_due
        sec
        rts
keep_showing
        clc
        rts

; A: 2 RUN/STOP down, 1 another key or fire on a joystick, 0 nothing.
read_input
        lda #%01111111                  ; column 7: RUN/STOP is its row 7
        sta keyboard_columns
        lda keyboard_rows
        bmi +
        lda #2
        rts
+       lda #0                          ; every column: any key, or joystick 1's lines
        sta keyboard_columns
        lda keyboard_rows
        cmp #$ff
        bne some_input
        lda #$ff                        ; no column: joystick 2's lines alone, fire is bit 4
        sta keyboard_columns
        lda keyboard_columns
        and #%00010000
        beq some_input
        lda #0
        rts
some_input
        lda #1
        rts

leave_to_basic
        ldx saved_stack
        txs
        lda #all_roms_and_io
        sta processor_port
        cli
        #back_to_basic

ignore_nmi
        rti

copy    #copy_routine

; --- variables ---
saved_stack    .byte 0
device         .byte 0
failures       .byte 0
picture_number .byte 0
kind           .byte 0
load_address   .word 0
name_length    .byte 0
name_address   .word 0
copy_count     .byte 0
copy_bytes     .byte 0
copies_left    .byte 0
copy_length    .word 0
delay_left     .word 0
armed          .byte 0
swap_bank      .byte 0
swap_memory    .byte 0
swap_scroll    .byte 0
picture_background .byte 0
line_backgrounds .fill 200, 0

show_table
